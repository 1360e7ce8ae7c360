/*
 * Checks the way from a font name to a face file and from a TextDefinition to a TextBitmap. Most
 * expectations are ranges, halves of the box or comparisons between two renderings, because exact
 * pixels vary with the font that is found. The helper inkBox reduces a bitmap to the bounds of its
 * visible pixels, and layoutLines shows the line breaks as text, which makes wrapping testable
 * without looking at pixels.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "stage/image/Image.h"
#include "stage/text/FontResolver.h"
#include "stage/text/TextRasterizer.h"
#include "support/LogCapture.h"

namespace stage {
namespace {

// The bounding box of the pixels with any coverage; empty (-1) when none.
struct InkBox {
    // All four bounds are inclusive pixel positions, so -1 can never be a real one.
    int left = -1, top = -1, right = -1, bottom = -1;
};

// Rows are visited from the top down, so the first row with ink is the top and the latest one seen
// is the bottom. Left and right can move in any row and are compared at each inked pixel.
InkBox inkBox(const TextBitmap& bitmap) {
    InkBox box;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.alphaAt(x, y) == 0) continue;
            if (box.left < 0 || x < box.left) box.left = x;
            if (box.top < 0) box.top = y;
            box.right = std::max(box.right, x);
            box.bottom = y;
        }
    }
    return box;
}

TEST(FontResolver, ArialGetsTheMetricCompatibleSansAndFilesPassThrough) {
    std::string arial = FontResolver::pathForFont("Arial");
    EXPECT_NE(arial.find("LiberationSans"), std::string::npos) << arial;
    // A font file name is used as a file, not matched as a family.
    EXPECT_EQ(FontResolver::pathForFont(arial), arial);
    // Even an empty name must lead to some face.
    EXPECT_FALSE(FontResolver::pathForFont("").empty());
}

TEST(FontResolver, MissingFontFileIsLoggedAndFallsBackToASystemFace) {
    test::LogCapture capture;
    std::string path = FontResolver::pathForFont("fonts/NoSuchFace.ttf");
    EXPECT_FALSE(path.empty());
    EXPECT_TRUE(capture.contains("fonts/NoSuchFace.ttf"));
}

TEST(TextRasterizer, SingleLineIsSizedToItsTextWithWhitePremultipliedGlyphs) {
    TextDefinition def;
    def.text = "Hello";
    def.fontSize = 24;
    TextBitmap bitmap = TextRasterizer::render(def);
    ASSERT_FALSE(bitmap.isEmpty());
    EXPECT_GT(bitmap.width, 40);
    EXPECT_LT(bitmap.width, 90);
    EXPECT_GE(bitmap.height, 24);
    EXPECT_LT(bitmap.height, 36);
    bool sawFull = false;
    for (size_t i = 0; i < bitmap.pixels.size(); i += 4) {
        const uint8_t* p = &bitmap.pixels[i];
        // White multiplied by its coverage has the same value in all four bytes. The assertion
        // stops at the first bad pixel instead of reporting thousands.
        ASSERT_TRUE(p[0] == p[3] && p[1] == p[3] && p[2] == p[3]) << "pixel " << i / 4;
        // A fully transparent bitmap would pass the equality check too, so at least one fully
        // covered pixel is required as well.
        sawFull = sawFull || p[3] == 255;
    }
    EXPECT_TRUE(sawFull);
}

TEST(TextRasterizer, AlignmentPlacesTheTextInsideTheBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        bool inkLeftHalf, inkRightHalf, inkTopHalf, inkBottomHalf;
    };
    // In the two corner cases the ink must stay within one half on each axis. The centred text
    // must straddle both middle lines, x = 100 and y = 50, so all four flags are set.
    const Case cases[] = {
        {TextHAlignment::kLeft, TextVAlignment::kTop, true, false, true, false},
        {TextHAlignment::kRight, TextVAlignment::kBottom, false, true, false, true},
        {TextHAlignment::kCenter, TextVAlignment::kCenter, true, true, true, true},
    };
    for (const Case& c : cases) {
        // Packs both alignments into one number for the failure message: the tens are the
        // horizontal value, the units the vertical one.
        SCOPED_TRACE(static_cast<int>(c.h) * 10 + static_cast<int>(c.v));
        TextDefinition def;
        def.text = "ab";
        def.fontSize = 20;
        def.dimensions = Size(200, 100);
        def.hAlignment = c.h;
        def.vAlignment = c.v;
        TextBitmap bitmap = TextRasterizer::render(def);
        ASSERT_EQ(bitmap.width, 200);
        ASSERT_EQ(bitmap.height, 100);
        InkBox box = inkBox(bitmap);
        // Without this guard a bitmap with no ink would have left and top at -1 and pass as ink in
        // the left and top halves.
        ASSERT_GE(box.left, 0);
        EXPECT_EQ(box.left < 100, c.inkLeftHalf);
        EXPECT_EQ(box.right >= 100, c.inkRightHalf);
        EXPECT_EQ(box.top < 50, c.inkTopHalf);
        EXPECT_EQ(box.bottom >= 50, c.inkBottomHalf);
    }
}

TEST(TextRasterizer, BreaksAtNewlinesAndWrapsToTheBoxWidth) {
    TextDefinition def;
    def.fontSize = 20;
    def.text = "one\ntwo";
    EXPECT_EQ(TextRasterizer::layoutLines(def), (std::vector<std::string>{"one", "two"}));
    TextBitmap twoLines = TextRasterizer::render(def);
    def.text = "one";
    TextBitmap oneLine = TextRasterizer::render(def);
    EXPECT_GT(twoLines.height, oneLine.height * 3 / 2);

    def.text = "the quick brown fox";
    // A height of 0 leaves that side open: the width is fixed at 60 while the height grows with
    // the number of lines.
    def.dimensions = Size(60, 0);
    std::vector<std::string> lines = TextRasterizer::layoutLines(def);
    EXPECT_GE(lines.size(), 3u);
    TextBitmap wrapped = TextRasterizer::render(def);
    EXPECT_EQ(wrapped.width, 60);
    EXPECT_GT(wrapped.height, oneLine.height * 2);
    InkBox box = inkBox(wrapped);
    EXPECT_LT(box.right, 60);

    // A word wider than the box is cut between characters; no text is lost.
    def.text = "Supercalifragilistic";
    def.dimensions = Size(40, 0);
    // Joining the lines gives back the exact text only if a cut neither drops a character nor adds
    // a hyphen.
    std::string joined;
    for (const std::string& line : TextRasterizer::layoutLines(def)) joined += line;
    EXPECT_EQ(joined, def.text);

    // Multi-byte characters stay whole when a word is cut.
    def.text = "ééééééééééééé";
    joined.clear();
    for (const std::string& line : TextRasterizer::layoutLines(def)) {
        // Each é takes two bytes in UTF-8, so a line with an odd number of bytes would hold half a
        // character.
        EXPECT_EQ(line.size() % 2, 0u) << line;
        joined += line;
    }
    EXPECT_EQ(joined, def.text);
}

TEST(TextRasterizer, EmptyTextGivesAnEmptyBitmapUnlessABoxIsSet) {
    TextDefinition def;
    def.text = "";
    EXPECT_TRUE(TextRasterizer::render(def).isEmpty());
    // A set box is honoured even without text: the bitmap has its full size and is transparent
    // throughout.
    def.dimensions = Size(30, 10);
    TextBitmap box = TextRasterizer::render(def);
    EXPECT_EQ(box.width, 30);
    EXPECT_EQ(box.height, 10);
    EXPECT_EQ(inkBox(box).left, -1);
}

TEST(TextRasterizer, BoxSidesThatAreNoSizeFallBackAndHugeOnesAreCapped) {
    TextDefinition def;
    def.text = "Hi";
    def.fontSize = 24;
    const TextBitmap measured = TextRasterizer::render(def);
    ASSERT_FALSE(measured.isEmpty());
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN makes every ordered comparison false, so a check such as side <= 0 would let it through.
    // All three values must give the same size as no box at all.
    for (float bad : {inf, -inf, nan}) {
        SCOPED_TRACE(bad);
        def.dimensions = Size(bad, bad);
        TextBitmap bitmap = TextRasterizer::render(def);
        EXPECT_EQ(bitmap.width, measured.width);
        EXPECT_EQ(bitmap.height, measured.height);
    }
    test::LogCapture log;
    // 1e12 does not fit in an int, and converting such a float is undefined, so the limit has to
    // apply before the conversion. Each side is treated on its own: the width is capped while the
    // height stays 10.
    def.dimensions = Size(1e12f, 10);
    TextBitmap capped = TextRasterizer::render(def);
    EXPECT_EQ(capped.width, Image::kMaxSide);
    EXPECT_EQ(capped.height, 10);
    EXPECT_TRUE(log.contains("more than a picture can hold"));
}

}  // namespace
}  // namespace stage
