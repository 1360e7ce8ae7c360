// JPEGs in the colour spaces photo editors save (CMYK and YCCK, with and
// without the Adobe marker that says the values are inverted) decode to
// RGB; what the decoder cannot read, and sizes no picture has, are refused
// with one clear log line. The fixtures are made here with the JPEG library
// itself, four flat colour blocks of 16 x 16, so no file is kept for them.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "stage/image/Image.h"
#include "support/LogCapture.h"
#include "support/PixelMatchers.h"

namespace stage {
namespace {

struct Ink {
    uint8_t c, m, y, k;
};

// Red, green, blue and black as ink, one block each, left to right.
constexpr Ink kBlocks[4] = {{0, 255, 255, 0}, {255, 0, 255, 0}, {255, 255, 0, 0}, {0, 0, 0, 255}};
const Color4B kExpected[4] = {Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 255), Color4B(0, 0, 255, 255),
                              Color4B(0, 0, 0, 255)};

enum class Layout { kCmykPlain, kCmykAdobeInverted, kYcckAdobeInverted };

/// A 64 x 16 four-component JPEG of the blocks.
std::vector<uint8_t> writeFourComponentJpeg(Layout layout) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 64;
    info.image_height = 16;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, layout == Layout::kYcckAdobeInverted ? JCS_YCCK : JCS_CMYK);
    // The library writes the Adobe marker for four components; a plain file has none.
    info.write_Adobe_marker = layout != Layout::kCmykPlain;
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    const bool inverted = layout != Layout::kCmykPlain;
    std::vector<uint8_t> row(64 * 4);
    for (int x = 0; x < 64; ++x) {
        const Ink& ink = kBlocks[x / 16];
        const uint8_t values[4] = {ink.c, ink.m, ink.y, ink.k};
        for (int i = 0; i < 4; ++i) row[x * 4 + i] = inverted ? 255 - values[i] : values[i];
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

/// The offset of the first start-of-frame marker's length field.
size_t startOfFrame(const std::vector<uint8_t>& jpeg) {
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC1)) return i + 2;
    }
    return 0;
}

std::vector<uint8_t> rgbJpeg() {
    Image image;
    image.initWithSize(16, 16);
    std::vector<uint8_t> bytes;
    image.encodeJPEG(bytes);
    return bytes;
}

TEST(ImageJpegColour, FourComponentJpegsDecodeToRgb) {
    const struct {
        const char* name;
        Layout layout;
    } cases[] = {
        {"CMYK without a marker", Layout::kCmykPlain},
        {"CMYK with the Adobe marker", Layout::kCmykAdobeInverted},
        {"YCCK with the Adobe marker", Layout::kYcckAdobeInverted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = writeFourComponentJpeg(c.layout);
        Image image;
        ASSERT_TRUE(image.initWithImageData(bytes.data(), bytes.size()));
        ASSERT_EQ(image.getWidth(), 64);
        ASSERT_EQ(image.getHeight(), 16);
        EXPECT_FALSE(image.hasAlpha());
        for (int block = 0; block < 4; ++block) {
            SCOPED_TRACE(block);
            EXPECT_TRUE(test::pixelNear(image.getPixel(block * 16 + 8, 8), kExpected[block], 8));
        }
    }
}

TEST(ImageJpegColour, TwelveBitSamplesAreRefusedClearly) {
    std::vector<uint8_t> bytes = rgbJpeg();
    const size_t frame = startOfFrame(bytes);
    ASSERT_NE(frame, 0u);
    bytes[frame + 2] = 12;  // the sample precision
    test::LogCapture logs;
    Image image;
    EXPECT_FALSE(image.initWithImageData(bytes.data(), bytes.size()));
    EXPECT_TRUE(image.isEmpty());
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.contains("precision 12") || logs.contains("12-bit")) << logs.lines()[0].message;
}

/// A PNG signature and an IHDR of the size, its checksum right, and nothing else.
std::vector<uint8_t> pngHeaderOnly(uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                  0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
    }
    for (uint8_t b : {8, 6, 0, 0, 0}) bytes.push_back(b);  // 8-bit RGBA, no interlace
    const uLong crc = crc32(0, bytes.data() + 12, 17);
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(crc >> shift));
    return bytes;
}

TEST(ImageJpegColour, DeclaredSizesBeyondTheLimitAreRefusedBeforeAnyAllocation) {
    std::vector<uint8_t> hugeJpeg = rgbJpeg();
    const size_t frame = startOfFrame(hugeJpeg);
    ASSERT_NE(frame, 0u);
    hugeJpeg[frame + 3] = hugeJpeg[frame + 4] = hugeJpeg[frame + 5] = hugeJpeg[frame + 6] =
        0xFF;  // 65535 x 65535
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"PNG of 2^31 - 1 by 2^31 - 1", pngHeaderOnly(0x7FFFFFFF, 0x7FFFFFFF)},
        {"PNG of 65536 x 65536 (the area overflows 32 bits)", pngHeaderOnly(65536, 65536)},
        {"PNG of 8192 x 8193", pngHeaderOnly(8192, 8193)},
        {"JPEG of 65535 x 65535", hugeJpeg},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture logs;
        Image image;
        EXPECT_FALSE(image.initWithImageData(c.bytes.data(), c.bytes.size()));
        EXPECT_TRUE(image.isEmpty());
        EXPECT_EQ(logs.lines().size(), 1u);
    }
    // A size within the limit that the file's bytes could never fill is
    // refused from its header, before a quarter of a gigabyte is set aside.
    std::vector<uint8_t> bluff = pngHeaderOnly(8192, 8192);
    const uint8_t tinyData[] = {0, 0, 0, 8, 'I', 'D', 'A', 'T', 0x78, 0x9c, 0x63, 0, 0, 0, 0, 1, 0, 1};
    bluff.insert(bluff.end(), std::begin(tinyData), std::end(tinyData));
    for (int i = 0; i < 4; ++i) bluff.push_back(0);  // the chunk's checksum, never reached
    test::LogCapture logs;
    Image image;
    EXPECT_FALSE(image.initWithImageData(bluff.data(), bluff.size()));
    EXPECT_TRUE(logs.contains("declares 8192 x 8192 pixels"));
}

}  // namespace
}  // namespace stage
