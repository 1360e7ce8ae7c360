/*
 * Checks Image's PNG and JPEG decoding and encoding, its refusal of bad input, and its edits on
 * raw pixels. Encoded bytes come from Image's own encoders or from writePng; decode runs them
 * through a new Image and hands back null when loading fails. Raw Image pointers pass through
 * adopt, which leaves a RefPtr as the one owner. JPEG samples and converted values that may round
 * are compared through pixelNear with a tolerance.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "stage/base/RefPtr.h"
#include "stage/image/Image.h"
#include "support/LogCapture.h"
#include "support/PixelMatchers.h"
#include "support/TestPictures.h"

namespace stage {
namespace {

using test::pixelNear;

// The RefPtr takes a reference of its own, so the one the caller got with the pointer is given up
// afterwards. Releasing before held exists would destroy the object. Null passes through.
RefPtr<Image> adopt(Image* image) {
    RefPtr<Image> held(image);
    if (image) image->release();
    return held;
}

RefPtr<Image> decode(const std::vector<uint8_t>& bytes) {
    RefPtr<Image> image = adopt(new Image());
    if (!image->initWithImageData(bytes.data(), bytes.size())) return nullptr;
    return image;
}

/// PNG bytes through libpng's simple writer in any of its formats.
std::vector<uint8_t> writePng(int width, int height, png_uint_32 format, const void* pixels,
                              const void* colormap = nullptr, int colormapEntries = 0) {
    png_image image;
    // libpng wants the whole struct zeroed, its opaque pointer included, before the version and
    // the picture's fields are set.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    image.colormap_entries = static_cast<png_uint_32>(colormapEntries);
    png_alloc_size_t size = 0;
    // With a null buffer this call writes nothing and only reports in size how much memory the
    // picture needs. A row stride of 0 means tightly packed rows, and the 0 before pixels keeps
    // 16-bit samples from being cut to 8 bits.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap);
    std::vector<uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, colormap);
    out.resize(size);
    return out;
}

TEST(Image, PngRoundTripKeepsEveryPixelAndAlpha) {
    RefPtr<Image> original = adopt(test::newQuadrantImage(16));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(original->encodePNG(bytes));
    EXPECT_EQ(Image::detectFormat(bytes.data(), bytes.size()), Image::Format::kPng);
    RefPtr<Image> back = decode(bytes);
    ASSERT_TRUE(back);
    // The sizes are asserted first because the memcmp below reads original's length out of back's
    // buffer.
    ASSERT_EQ(back->getWidth(), 16);
    ASSERT_EQ(back->getHeight(), 16);
    EXPECT_EQ(std::memcmp(back->getData(), original->getData(), original->getDataLen()), 0);
    EXPECT_FALSE(back->isPremultipliedAlpha());
    EXPECT_TRUE(back->hasAlpha());
    // Top-down rows: the top-left quadrant is red.
    EXPECT_EQ(back->getPixel(4, 4), Color4B(255, 0, 0, 255));
}

TEST(Image, JpegRoundTripIsCloseAndDropsAlpha) {
    RefPtr<Image> original = adopt(test::newQuadrantImage(32));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(original->encodeJPEG(bytes, 95));
    EXPECT_EQ(Image::detectFormat(bytes.data(), bytes.size()), Image::Format::kJpeg);
    RefPtr<Image> back = decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->hasAlpha());
    // In a 32 pixel square each quadrant is 16 wide, so (8, 8) and (24, 24) lie at quadrant
    // middles, away from the edges where lossy compression blurs colours most.
    EXPECT_TRUE(pixelNear(back->getPixel(8, 8), Color4B(255, 0, 0, 255), 12));
    EXPECT_TRUE(pixelNear(back->getPixel(24, 24), Color4B(255, 255, 255, 255), 12));
    // The half-transparent border comes back opaque.
    EXPECT_EQ(back->getPixel(0, 16).a, 255);
}

TEST(Image, OtherPngLayoutsBecomeRgba) {
    const uint8_t grey[4] = {0, 85, 170, 255};
    // The half-way sample shows that decoding applies no gamma curve: 0x8000 is 32768 of 65535,
    // which narrows to about 128 of 255, whereas sRGB encoding would give about 188.
    const uint16_t deep[4 * 2] = {0xffff, 0x8000, 0x0000, 0xffff,
                                  0x0000, 0x0000, 0xffff, 0x8000};  // linear RGBA
    const uint8_t indices[4] = {0, 1, 1, 0};
    const uint8_t palette[2 * 4] = {255, 0, 0, 255, 0, 0, 255, 64};
    const uint8_t rgb[2 * 3] = {10, 20, 30, 40, 50, 60};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int x;
        Color4B expected;
        bool alpha;
    } cases[] = {
        {"grey", writePng(4, 1, PNG_FORMAT_GRAY, grey), 1, Color4B(85, 85, 85, 255), false},
        {"16-bit", writePng(2, 1, PNG_FORMAT_LINEAR_RGB_ALPHA, deep), 0, Color4B(255, 128, 0, 255), true},
        {"palette", writePng(4, 1, PNG_FORMAT_RGBA_COLORMAP, indices, palette, 2), 1, Color4B(0, 0, 255, 64),
         true},
        {"no alpha", writePng(2, 1, PNG_FORMAT_RGB, rgb), 1, Color4B(40, 50, 60, 255), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Image> image = decode(c.bytes);
        ASSERT_TRUE(image);
        EXPECT_TRUE(pixelNear(image->getPixel(c.x, 0), c.expected, 1));
        EXPECT_EQ(image->hasAlpha(), c.alpha);
    }
}

// Each case must return false, leave an empty image of width 0 and log exactly one line, neither
// none nor several.
TEST(Image, BadInputFailsCleanlyWithOneLogLine) {
    RefPtr<Image> good = adopt(test::newQuadrantImage(16));
    std::vector<uint8_t> png, jpeg;
    good->encodePNG(png);
    good->encodeJPEG(jpeg);
    std::vector<uint8_t> badCrc = png;
    badCrc[40] ^= 0xff;  // inside the IHDR or the first data chunk
    std::vector<uint8_t> zeroWidth = png;
    // The IHDR data starts at byte 16, after the 8-byte signature and the chunk's 4-byte length
    // and 4-byte type, and opens with the width.
    std::memset(&zeroWidth[16], 0, 4);  // IHDR width
    std::vector<uint8_t> oversized;
    {
        // One pixel past the limit, in a single row of 8193 * 4 = 32772 bytes. The file is well
        // formed, so only its width can cause the refusal.
        std::vector<uint8_t> row(8193 * 4, 200);
        oversized = writePng(8193, 1, PNG_FORMAT_RGBA, row.data());
    }
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not a picture", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"png signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
        {"truncated png", std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"png with a bad checksum", badCrc},
        {"png of width 0", zeroWidth},
        {"png wider than 8192", oversized},
        {"truncated jpeg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture logs;
        RefPtr<Image> image = adopt(new Image());
        EXPECT_FALSE(image->initWithImageData(c.bytes.data(), c.bytes.size()));
        EXPECT_TRUE(image->isEmpty());
        EXPECT_EQ(image->getWidth(), 0);
        EXPECT_EQ(logs.lines().size(), 1u);
    }
}

TEST(Image, MissingFileFailsWithALogLine) {
    test::LogCapture logs;
    RefPtr<Image> image = adopt(new Image());
    EXPECT_FALSE(image->initWithImageFile("/nonexistent/folder/picture.png"));
    EXPECT_TRUE(logs.contains("picture.png"));
    EXPECT_EQ(logs.lines().size(), 1u);
}

// The bytes form two rows of two pixels, so the flip brings 10, 20, 30 to (0, 0) and 200, 100, 50
// to (0, 1). Premultiplying the latter by 128/255 gives 100, 50, 25; dividing back gives about
// 199, 100, 50, hence the tolerance of 1.
TEST(Image, RawDataFlipAndAlphaConversions) {
    const uint8_t pixels[2 * 2 * 4] = {200, 100, 50, 128, 0, 0, 0, 0, 10, 20, 30, 255, 255, 255, 255, 255};
    RefPtr<Image> image = adopt(new Image());
    ASSERT_TRUE(image->initWithRawData(pixels, 2, 2, false));
    image->flipVertical();
    EXPECT_EQ(image->getPixel(0, 0), Color4B(10, 20, 30, 255));
    EXPECT_EQ(image->getPixel(0, 1), Color4B(200, 100, 50, 128));
    image->premultiplyAlpha();
    EXPECT_TRUE(image->isPremultipliedAlpha());
    EXPECT_EQ(image->getPixel(0, 1), Color4B(100, 50, 25, 128));
    image->premultiplyAlpha();  // already premultiplied: unchanged
    EXPECT_EQ(image->getPixel(0, 1), Color4B(100, 50, 25, 128));
    image->unpremultiplyAlpha();
    EXPECT_TRUE(pixelNear(image->getPixel(0, 1), Color4B(200, 100, 50, 128), 1));
    EXPECT_EQ(image->getPixel(1, 0), Color4B(255, 255, 255, 255));
    EXPECT_EQ(image->getPixel(1, 1), Color4B(0, 0, 0, 0));  // alpha 0 stays black
    image->setPixel(5, 5, Color4B(1, 2, 3, 4));             // outside: ignored
    EXPECT_EQ(image->getPixel(5, 5), Color4B(0, 0, 0, 0));
    EXPECT_FALSE(adopt(new Image())->initWithRawData(pixels, 0, 2, false));
}

// hasAlpha tells the two files apart, since PNG keeps the alpha and JPEG drops it. The upper-case
// PNG shows that the case of the extension doesn't matter.
TEST(Image, SaveFollowsTheExtension) {
    RefPtr<Image> image = adopt(test::newQuadrantImage(8));
    std::string png = test::writeTempPicture(image.get(), "image_save.PNG");
    std::string jpg = test::writeTempPicture(image.get(), "image_save.jpeg");
    RefPtr<Image> a = adopt(new Image());
    RefPtr<Image> b = adopt(new Image());
    ASSERT_TRUE(a->initWithImageFile(png));
    ASSERT_TRUE(b->initWithImageFile(jpg));
    EXPECT_TRUE(a->hasAlpha());
    EXPECT_FALSE(b->hasAlpha());
    test::LogCapture logs;
    EXPECT_FALSE(image->saveToFile("/tmp/picture.bmp"));
    EXPECT_TRUE(logs.contains("unknown extension"));
}

}  // namespace
}  // namespace stage
