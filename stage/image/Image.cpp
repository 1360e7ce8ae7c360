/*
 * Holds a picture as rows of 8-bit RGBA and converts it from and to PNG and JPEG. Loading goes
 * from a file or bytes through detectFormat() to one decoder, which brings its format to the same
 * four-byte layout; saving picks an encoder by the file's extension. Sizes pass acceptSize()
 * before pixel memory is taken. The decoders and the JPEG encoder handle a fatal library error by
 * jumping back to their setjmp, where the library's objects are freed. premultiplied_ tells which
 * form the colours are in, and the two alpha conversions switch it.
 */
#include "stage/image/Image.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/services/FileUtils.h"

namespace stage {

namespace {

constexpr const char* kTag = "Image";

// What the decoder is reading, for its one log line: the file while
// initWithImageFile runs, else "picture data". Per thread: the texture
// cache's decoder runs beside the main thread.
thread_local const char* t_subject = "picture data";

// Sets the log's subject while it lives and puts the previous one back when it ends. Only the
// pointer is kept, so the text must outlive the scope. Copying is off because a copy would restore
// the subject a second time.
struct SubjectScope {
    explicit SubjectScope(const char* subject) : previous(t_subject) { t_subject = subject; }
    ~SubjectScope() { t_subject = previous; }
    SubjectScope(const SubjectScope&) = delete;
    SubjectScope& operator=(const SubjectScope&) = delete;
    const char* previous;
};

// ---- PNG reading from memory -------------------------------------------

struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

void pngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // libpng expects the full length it asks for, so too short a rest is an error. png_error does
    // not return, and the copy below is not reached.
    if (source->offset + length > source->size) {
        png_error(png, "truncated data");
    }
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

// A libpng error handler must not return; the jump lands at the setjmp in decodePNG, which
// destroys the structs and reports failure.
void pngError(png_structp png, png_const_charp message) {
    log(kLogWarn, kTag, "PNG %s does not decode: %s", t_subject, message);
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// ---- JPEG errors ----------------------------------------------------------

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jpegErrorExit(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    log(kLogWarn, kTag, "JPEG %s does not decode: %s", t_subject, message);
    std::longjmp(error->jump, 1);
}

// Stands in for the library's own message output. Damage that libjpeg only warns about therefore
// passes without a log line and the picture still decodes.
void jpegQuiet(j_common_ptr, int) {}

// CMYK pixels to RGBA in place. Files with an Adobe marker (as photo editors
// write them) store inverted values, 255 meaning no ink; files without one
// store the ink itself.
void cmykToRgba(std::vector<uint8_t>& pixels, bool inverted) {
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        unsigned c = pixels[i], m = pixels[i + 1], y = pixels[i + 2], k = pixels[i + 3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // From here on 255 means no ink, so each channel is colour times black, scaled back to 0
        // to 255 with rounding. c 255 and k 128 give (32640 + 127) / 255 = 128.
        pixels[i] = static_cast<uint8_t>((c * k + 127) / 255);
        pixels[i + 1] = static_cast<uint8_t>((m * k + 127) / 255);
        pixels[i + 2] = static_cast<uint8_t>((y * k + 127) / 255);
        pixels[i + 3] = 255;
    }
}

std::string lowerExtension(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder: "a.b/c" has no extension, while "a/b.PNG"
    // gives "png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot + 1);
    // Taken as unsigned char because tolower is undefined for negative values, which bytes above
    // 127 would be where char is signed.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

}  // namespace

Image* Image::create() { return makeAutoreleased(new Image()); }

// The initWithRawData and initWithSize methods ask here before they change a member, so a refused
// size leaves the previous picture as it was.
bool Image::acceptSize(long width, long height, const char* what) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        log(kLogWarn, kTag, "%s %s of %ld x %ld refused (sides 1 to %d)", what, t_subject, width, height,
            kMaxSide);
        return false;
    }
    return true;
}

bool Image::initWithImageFile(const std::string& path) {
    // A missing file is logged by FileUtils, a bad one by the decoder.
    Data data = FileUtils::getInstance()->getFileData(path);
    // Returning here keeps the previous picture; once initWithImageData is called, it is gone even
    // if decoding fails.
    if (data.isNull()) return false;
    // path outlives the scope, as the stored pointer needs, and the decoder's log lines name the
    // file.
    SubjectScope subject(path.c_str());
    if (initWithImageData(data.getBytes(), data.getSize())) return true;
    FileUtils::getInstance()->reportAssetFault(path, "is not a picture that can be decoded");
    return false;
}

Image::Format Image::detectFormat(const uint8_t* data, size_t size) {
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Null or short data fails the tests ahead of each comparison and ends as unknown, so no byte
    // beyond size is read.
    if (data && size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) return Format::kPng;
    if (data && size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) return Format::kJpeg;
    return Format::kUnknown;
}

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    pixels_.clear();
    width_ = height_ = 0;
    // PNG stores colours that are not multiplied by alpha, and JPEG has no alpha, so decoded
    // pixels start out in the plain form.
    premultiplied_ = false;
    bool ok = false;
    switch (detectFormat(data, size)) {
        case Format::kPng:
            ok = decodePNG(data, size);
            break;
        case Format::kJpeg:
            ok = decodeJPEG(data, size);
            break;
        case Format::kUnknown:
            log(kLogWarn, kTag, "%s (%zu bytes) is neither PNG nor JPEG", t_subject, size);
            break;
    }
    if (!ok) {
        // decodePNG writes straight into pixels_, so an error midway leaves part of a picture
        // there to drop.
        pixels_.clear();
        width_ = height_ = 0;
    }
    return ok;
}

// Reads the header, refuses sizes that cannot be right, has libpng turn the file's layout into
// RGBA and reads the rows straight into pixels_. Early returns after the structs exist must
// destroy them; errors inside libpng leave through the setjmp branch. The size and alpha members
// are set only once the whole file has been read.
bool Image::decodePNG(const uint8_t* data, size_t size) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource source{data, size, 0};
    // Everything a longjmp may skip is set up before setjmp; the row pointers
    // live in a vector sized before the jump point too.
    std::vector<png_bytep> rows;
    // Gives 0 when first passed and a non-zero value when pngError jumps back here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, pngRead);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    int colorType = png_get_color_type(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    if (!acceptSize(static_cast<long>(width), static_cast<long>(height), "PNG")) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Deflate packs at most 1032 bytes into one: a file whose rows (with their
    // filter bytes) could never come out of its data only declares a size,
    // and would cost the whole picture's memory before failing.
    const double rowBytes = static_cast<double>(png_get_rowbytes(png, info)) + 1;
    // Computed in double, so the product cannot wrap. For a file of 1000 bytes the limit is
    // 2,129,536: an 8-bit RGBA picture of 1000 x 1000, which needs 4001 x 1000 bytes, is refused.
    if (rowBytes * height > 1032.0 * 2 * static_cast<double>(size) + 65536) {
        log(kLogWarn, kTag, "PNG %s declares %u x %u pixels but holds %zu bytes", t_subject, width, height,
            size);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Noted before the transforms, because afterwards each picture has a fourth byte, whether or
    // not the file carried transparency.
    bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);
    // The requests from here to the filler bring the possible layouts to 8-bit RGBA. A 2-bit grey
    // picture, for example, is widened to 8 bits, spread to RGB and given a fourth byte of 255.
    // They take effect with png_read_update_info.
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The buffer below is sized for four bytes a pixel while libpng writes rows of its own
    // computed length, so a different length would run past the end.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
        log(kLogWarn, kTag, "PNG %s has rows of unexpected layout", t_subject);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
    rows.resize(height);
    // Points each row at its place in the one buffer: with width 3, row 2 starts at byte 24. The
    // cast keeps the product in size_t.
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels_.data() + static_cast<size_t>(y) * width * 4;
    png_read_image(png, rows.data());
    // Reads what follows the pixels; an error there still fails the whole picture.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    hasAlpha_ = alpha;
    return true;
}

bool Image::decodeJPEG(const uint8_t* data, size_t size) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    // The library's default handler ends the process; this one logs and jumps to the setjmp below.
    error.manager.error_exit = jpegErrorExit;
    error.manager.emit_message = jpegQuiet;
    std::vector<uint8_t> pixels;  // declared before setjmp: a jump skips no destructor
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // The library refuses other precisions itself today; a build that reads
    // 12-bit samples would need another row type, so refuse them here too.
    if (info.data_precision != 8) {
        log(kLogWarn, kTag, "JPEG %s has %d-bit samples; only 8-bit JPEGs are read", t_subject,
            info.data_precision);
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (!acceptSize(static_cast<long>(info.image_width), static_cast<long>(info.image_height), "JPEG")) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // CMYK and YCCK come out as CMYK (the library turns YCCK into it) and are
    // turned into RGB row by row; every other colour space as RGBA directly.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // JCS_EXT_RGBA, an extension of libjpeg-turbo, fills the fourth byte with 255, so the pixels
    // come out opaque.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    size_t stride = static_cast<size_t>(info.output_width) * 4;
    pixels.assign(stride * info.output_height, 0);
    while (info.output_scanline < info.output_height) {
        // output_scanline moves on as rows are read, so it serves both as loop counter and as the
        // row's place in the buffer.
        JSAMPROW row = pixels.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    // Both layouts take four bytes a pixel, so the picture is converted in place, after its last
    // row has been read.
    if (cmyk) cmykToRgba(pixels, info.saw_Adobe_marker != 0);
    jpeg_finish_decompress(&info);
    width_ = static_cast<int>(info.output_width);
    height_ = static_cast<int>(info.output_height);
    jpeg_destroy_decompress(&info);
    // The member is replaced only after the last library call that could jump away.
    pixels_ = std::move(pixels);
    hasAlpha_ = false;
    return true;
}

// Copies width * height * 4 bytes. No length is passed to check against, so the caller must
// provide that many.
bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    if (!rgba || !acceptSize(width, height, "raw picture")) return false;
    width_ = width;
    height_ = height;
    pixels_.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    premultiplied_ = premultiplied;
    // Set without looking at the pixels: a fully opaque raw picture counts as having alpha too.
    hasAlpha_ = true;
    return true;
}

bool Image::initWithRawData(std::vector<uint8_t>&& rgba, int width, int height, bool premultiplied) {
    // The sides are checked first, so the product is taken only from positive numbers; a 2 x 3
    // picture needs exactly 24 bytes. On refusal the caller's vector keeps its contents.
    if (!acceptSize(width, height, "raw picture") || rgba.size() != static_cast<size_t>(width) * height * 4) {
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    premultiplied_ = premultiplied;
    hasAlpha_ = true;
    return true;
}

bool Image::initWithSize(int width, int height) {
    if (!acceptSize(width, height, "picture")) return false;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
    // Transparent black is all zeros in either form, so the new picture can be declared
    // premultiplied without converting anything.
    premultiplied_ = true;
    hasAlpha_ = true;
    return true;
}

Color4B Image::getPixel(int x, int y) const {
    // Outside the picture reads as transparent black. An empty picture has width 0, so it takes
    // this way for any coordinate.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

// Stores the four bytes as given and ignores positions outside. The colour has to be in the form
// the picture is in, which after initWithSize is premultiplied.
void Image::setPixel(int x, int y, const Color4B& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

void Image::flipVertical() {
    size_t stride = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> row(stride);
    // Swaps rows from both ends towards the middle. With 3 rows, 0 and 2 change places and row 1
    // stays; an empty picture starts with bottom at -1 and does nothing.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = pixels_.data() + stride * top;
        uint8_t* b = pixels_.data() + stride * bottom;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

void Image::premultiplyAlpha() {
    // Multiplying a second time would darken the colours again, so the flag makes repeated calls
    // harmless.
    if (premultiplied_) return;
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        unsigned int a = pixels_[i + 3];
        // Adding 127 rounds to the nearest value: 200 at alpha 128 becomes (25600 + 127) / 255 =
        // 100.
        for (int c = 0; c < 3; ++c) pixels_[i + c] = static_cast<uint8_t>((pixels_[i + c] * a + 127) / 255);
    }
    premultiplied_ = true;
}

void Image::unpremultiplyAlpha() {
    if (!premultiplied_) return;
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        unsigned int a = pixels_[i + 3];
        // At alpha 0 there is nothing to divide by, so the pixel stays as it is.
        if (a == 0) continue;
        for (int c = 0; c < 3; ++c) {
            // Rounding makes the way back inexact: 100 at alpha 128 gives (25500 + 64) / 128 =
            // 199, not the 200 it came from. The limit of 255 catches colours larger than their
            // alpha, such as 200 at alpha 100, which would give 510.
            pixels_[i + c] = static_cast<uint8_t>(std::min(255u, (pixels_[i + c] * 255u + a / 2) / a));
        }
    }
    premultiplied_ = false;
}

// Writes the colours as they stand; whoever wants plain ones from a premultiplied picture calls
// unpremultiplyAlpha first. out is left empty on failure.
bool Image::encodePNG(std::vector<uint8_t>& out, bool withAlpha) const {
    out.clear();
    if (isEmpty()) return false;
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    // The default search over every filter makes a 1024 x 1024 picture take
    // most of a second, a hitch in the frame that saves it; the fast mode is
    // about three times quicker, for files up to about twice as large.
    image.flags |= PNG_IMAGE_FLAG_FAST;
    std::vector<uint8_t> rgb;
    const void* source = pixels_.data();
    if (!withAlpha) {
        rgb.resize(static_cast<size_t>(width_) * height_ * 3);
        // Copies three bytes of each four, leaving out alpha without blending. rgb is declared
        // outside this block because source points into it until the encoding is done.
        for (size_t i = 0, j = 0; i < pixels_.size(); i += 4, j += 3) std::memcpy(&rgb[j], &pixels_[i], 3);
        image.format = PNG_FORMAT_RGB;
        source = rgb.data();
    }
    png_alloc_size_t size = 0;
    // With no buffer given, libpng only works out the size needed; the second call below does the
    // writing. The row stride of 0 stands for tightly packed rows.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, source, 0, nullptr)) {
        log(kLogWarn, kTag, "PNG does not encode: %s", image.message);
        return false;
    }
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, source, 0, nullptr)) {
        log(kLogWarn, kTag, "PNG does not encode: %s", image.message);
        out.clear();
        return false;
    }
    // The second call puts the number of bytes really written into size.
    out.resize(size);
    return true;
}

bool Image::encodeJPEG(std::vector<uint8_t>& out, int quality) const {
    out.clear();
    if (isEmpty()) return false;
    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width_);
    info.image_height = static_cast<JDIMENSION>(height_);
    // The input layout must be set before jpeg_set_defaults, which chooses its settings by the
    // colour space.
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBX;  // the fourth byte (alpha) is ignored
    jpeg_set_defaults(&info);
    // Quality outside 1 to 100 is pulled to the nearer end.
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    size_t stride = static_cast<size_t>(width_) * 4;
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is not const, but compression only reads the rows, so this const
        // method may pass its own pixels.
        JSAMPROW row = const_cast<uint8_t*>(pixels_.data() + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // jpeg_finish_compress has written the last bytes, so buffer and size are final. The library
    // allocated the buffer and leaves freeing it to the caller.
    out.assign(buffer, buffer + size);
    std::free(buffer);
    return true;
}

// The extension alone picks the format, in upper or lower case. isToRGB matters for PNG only, as
// JPEG drops alpha anyway.
bool Image::saveToFile(const std::string& path, bool isToRGB) const {
    std::string ext = lowerExtension(path);
    std::vector<uint8_t> bytes;
    bool ok = false;
    if (ext == "png") {
        ok = encodePNG(bytes, !isToRGB);
    } else if (ext == "jpg" || ext == "jpeg") {
        ok = encodeJPEG(bytes);
    } else {
        log(kLogWarn, kTag, "cannot save %s: unknown extension", path.c_str());
        return false;
    }
    if (!ok) return false;
    // Crash-safe: a full disk or a killed process leaves the previous file
    // (or none), never half a picture. A relative path is the working folder's.
    std::error_code error;
    // path[0] exists here, because an empty path has no extension and was turned away above. error
    // is set only when the absolute path cannot be found, and then nothing is written.
    const std::string full = path[0] == '/' ? path : std::filesystem::absolute(path, error).string();
    if (error || !FileUtils::getInstance()->writeFile(full, bytes.data(), bytes.size(),
                                                      FileUtils::WriteMode::kCrashSafe)) {
        log(kLogWarn, kTag, "cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace stage
