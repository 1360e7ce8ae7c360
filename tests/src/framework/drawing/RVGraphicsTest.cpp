/*
 * Checks the pixel helpers of RVGraphics: byte order, colour matching, premultiplying and the
 * scanline flood fill. Fill tests write pictures as rows of characters; newMap paints them into an
 * Image, the fill runs on it, and mapOf turns the pixels back into characters, so a failure prints
 * as two readable maps. The fill is tested three ways: hand-drawn cases that pin its edge rules,
 * random mazes compared with a simple search, and its inner steps fillLine and searchNewSeed
 * called directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/drawing/RVGraphics.h"
#include "stage/base/Random.h"
#include "stage/image/Image.h"
#include "support/LogCapture.h"

namespace {

using stage::Color4B;
using stage::Image;
using stage::Point;

// Picture maps: one character per pixel, row 0 first.
const Color4B kWhite(255, 255, 255, 255);   // '.'
const Color4B kBlack(0, 0, 0, 255);         // '#': the border colour
const Color4B kNearBlack(10, 10, 10, 255);  // 'g': 30 away from the border colour
const Color4B kRed(255, 0, 0, 255);         // 'F': the usual fill colour
const Color4B kAlmostBlack(4, 4, 4, 255);   // 'f': a fill colour within 12 of the border

// Any character without a case of its own reads as white, so a typing slip in a map becomes open
// floor, not an error.
Color4B colorOf(char c) {
    switch (c) {
        case '#':
            return kBlack;
        case 'g':
            return kNearBlack;
        case 'F':
            return kRed;
        case 'f':
            return kAlmostBlack;
        default:
            return kWhite;
    }
}

char charOf(const Color4B& c) {
    for (char k : std::string("#gFf.")) {
        if (colorOf(k) == c) return k;
    }
    // No expected map contains '?', so a pixel of a colour outside the palette fails the
    // comparison.
    return '?';
}

// The width comes from rows[0], so rows must not be empty and no row may be shorter than the
// first. The caller owns the returned image and deletes it.
Image* newMap(const std::vector<std::string>& rows) {
    auto* image = new Image();
    const int w = static_cast<int>(rows[0].size());
    const int h = static_cast<int>(rows.size());
    image->initWithSize(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) RVGraphics::setPointColor(image, x, y, colorOf(rows[y][x]));
    }
    return image;
}

std::vector<std::string> mapOf(Image* image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image->getHeight(); ++y) {
        std::string row;
        for (int x = 0; x < image->getWidth(); ++x) {
            Color4B c;
            RVGraphics::getPointColor(image, x, y, c);
            row += charOf(c);
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(RVGraphics, PixelAccessUsesRowMajorRGBAWithRedInTheLowestByte) {
    Image image;
    image.initWithSize(3, 2);
    RVGraphics::setImagePointColor(&image, 2, 1, Color4B(1, 2, 3, 4));
    // Pixel (2, 1) of a 3-wide image is number 2 + 1 * 3 = 5 in row order, so its bytes start at
    // offset 20.
    const uint8_t* bytes = image.getData() + (2 + 1 * 3) * 4;
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[3], 4);
    EXPECT_EQ(RVGraphics::getPointColor(&image, 2, 1), 0x04030201u);
    EXPECT_EQ(RVGraphics::getImagePointColor(&image, 1, 1), 0u);
    Color4B out;
    RVGraphics::getImagePointColor(&image, 2, 1, out);
    EXPECT_EQ(out, Color4B(1, 2, 3, 4));
}

// The limit is inclusive. In the red case the distances are 255 to black, 510 to white and 5 to
// (250, 0, 0), so only the last entry matches at tolerance 5. An empty list matches nothing, even
// at tolerance 1000.
TEST(RVGraphics, ColourMatchSumsAbsoluteChannelDifferencesAgainstAnyEntry) {
    struct Case {
        Color4B color;
        std::vector<Color4B> borders;
        int tolerance;
        bool match;
    };
    const Case cases[] = {
        {kBlack, {kBlack}, 0, true},
        {Color4B(1, 0, 0, 255), {kBlack}, 0, false},
        // 10 + 10 + 10 + 0 = 30: on the limit matches, below it does not
        {kNearBlack, {kBlack}, 30, true},
        {kNearBlack, {kBlack}, 29, false},
        // differences of opposite sign must not cancel, and alpha counts
        {Color4B(5, 0, 0, 250), {kBlack}, 9, false},
        {Color4B(5, 0, 0, 250), {kBlack}, 10, true},
        {kRed, {kBlack, kWhite, Color4B(250, 0, 0, 255)}, 5, true},
        {kRed, {}, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.color.r) << "," << int(c.color.a) << " t=" << c.tolerance);
        EXPECT_EQ(RVGraphics::ccc4BEqual(c.color, c.borders, c.tolerance), c.match);
    }
}

TEST(RVGraphics, PremultiplyAndUndoTruncateAndLeaveAlpha) {
    struct Case {
        Color4B straight;
        Color4B premultiplied;  // blendAlpha(straight)
        Color4B restored;       // unblendAlpha(premultiplied)
    };
    const Case cases[] = {
        {Color4B(200, 100, 50, 128), Color4B(100, 50, 25, 128), Color4B(199, 99, 49, 128)},
        {Color4B(255, 51, 7, 255), Color4B(255, 51, 7, 255), Color4B(255, 51, 7, 255)},
        {Color4B(255, 255, 255, 1), Color4B(1, 1, 1, 1), Color4B(255, 255, 255, 1)},
        {Color4B(0, 0, 0, 0), Color4B(0, 0, 0, 0), Color4B(0, 0, 0, 0)},
        {Color4B(90, 10, 0, 0), Color4B(0, 0, 0, 0), Color4B(0, 0, 0, 0)},
    };
    Image image;
    image.initWithSize(static_cast<int>(std::size(cases)), 1);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        RVGraphics::setPointColor(&image, i, 0, cases[i].straight);
    }
    RVGraphics::blendAlpha(&image);
    EXPECT_TRUE(image.isPremultipliedAlpha());
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        Color4B c;
        RVGraphics::getPointColor(&image, i, 0, c);
        EXPECT_EQ(c, cases[i].premultiplied) << "case " << i;
    }
    RVGraphics::unblendAlpha(&image);
    EXPECT_FALSE(image.isPremultipliedAlpha());
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        Color4B c;
        RVGraphics::getPointColor(&image, i, 0, c);
        EXPECT_EQ(c, cases[i].restored) << "case " << i;
    }
}

TEST(RVGraphics, UndoingPremultiplySaturatesInvalidPixelsAndSkipsZeroAlpha) {
    Image image;
    image.initWithSize(2, 1);
    // colour above alpha is not valid premultiplied data: 200 * 255 / 100 would wrap
    RVGraphics::setPointColor(&image, 0, 0, Color4B(200, 100, 50, 100));
    RVGraphics::setPointColor(&image, 1, 0, Color4B(3, 2, 1, 0));
    RVGraphics::unblendAlpha(&image);
    // Red is 200 * 255 / 100 = 510, capped at 255 where a byte would wrap to 254; green is exactly
    // 255 and blue is 127.5 cut to 127.
    EXPECT_EQ(RVGraphics::getPointColor(&image, 0, 0), 0x647FFFFFu);  // (255, 255, 127, 100)
    // With alpha 0 there is nothing to divide by, so the pixel keeps its bytes.
    EXPECT_EQ(RVGraphics::getPointColor(&image, 1, 0), 0x00010203u);
}

// The seed is in floating-point pixels because truncating and clamping it are part of what is
// tested.
struct FillCase {
    const char* name;
    std::vector<std::string> before;
    Point seed;
    char fill;
    std::vector<char> borders;
    int tolerance;
    std::vector<std::string> after;
};

// Columns 0 and w - 1 are not painted, and the first and last rows are painted only when the seed
// lies in them. So a seed at (2, 0) in an open 6 x 5 picture fills rows 0 to 3 but leaves row 4,
// while one at (5, 1) in three rows fills row 1 alone.
TEST(RVGraphics, FloodFillFollowsTheScanlineRules) {
    // The clamped seed (3.9, -7) becomes (3, 0). The truncated one, (2.9, 1.9), becomes (2, 1);
    // rounding would put it on the wall at (3, 2) and fill nothing. The colour 'f' is 4 + 4 + 4 =
    // 12 from the border colour, within that case's tolerance of 20, so pixels already painted
    // count as borders themselves.
    const FillCase cases[] = {
        {"enclosed region with an island and a pocket reached only upwards",
         {"#########", "#...#...#", "#.#.#.#.#", "#.#...#.#", "#.#####.#", "#.......#", "#########"},
         Point(5, 5),
         'F',
         {'#'},
         0,
         {"#########", "#FFF#FFF#", "#F#F#F#F#", "#F#FFF#F#", "#F#####F#", "#FFFFFFF#", "#########"}},
        {"region touching every edge keeps the outer columns and the far row",
         {"......", "......", "......", "......", "......"},
         Point(2, 0),
         'F',
         {'#'},
         0,
         {".FFFF.", ".FFFF.", ".FFFF.", ".FFFF.", "......"}},
        {"seed in the last column fills only leftwards of it",
         {"......", "......", "......"},
         Point(5, 1),
         'F',
         {'#'},
         0,
         {"......", ".FFFF.", "......"}},
        {"a seed outside the picture is clamped into it",
         {".....", "#...#", "#...#", "#####"},
         Point(3.9f, -7),
         'F',
         {'#'},
         0,
         {".FFF.", "#FFF#", "#FFF#", "#####"}},
        {"the seed is truncated, not rounded",
         {"#######", "#..#..#", "#..#..#", "#######"},
         Point(2.9f, 1.9f),
         'F',
         {'#'},
         0,
         {"#######", "#FF#..#", "#FF#..#", "#######"}},
        {"seed on a border pixel fills nothing",
         {"#######", "#..#..#", "#..#..#", "#######"},
         Point(3, 1),
         'F',
         {'#'},
         0,
         {"#######", "#..#..#", "#..#..#", "#######"}},
        {"tolerance 0 stops only at the exact border colour",
         {"#######", "#..g..#", "#..g..#", "#######"},
         Point(1, 1),
         'F',
         {'#'},
         0,
         {"#######", "#FFFFF#", "#FFFFF#", "#######"}},
        {"a tolerance that reaches a near colour stops there too",
         {"#######", "#..g..#", "#..g..#", "#######"},
         Point(1, 1),
         'F',
         {'#'},
         30,
         {"#######", "#FFg..#", "#FFg..#", "#######"}},
        {"every entry of the border list stops the fill",
         {"#######", "#..g..#", "#.....#", "#######"},
         Point(1, 1),
         'F',
         {'#', 'g'},
         0,
         {"#######", "#FFgFF#", "#FFFFF#", "#######"}},
        {"a fill colour that matches the borders still terminates",
         {"########", "#......#", "#.####.#", "#......#", "########"},
         Point(2, 1),
         'f',
         {'#'},
         20,
         {"########", "#ffffff#", "#f####f#", "#ffffff#", "########"}},
        {"pixels that already have the fill colour are passed through in a run",
         {"#######", "#.FF..#", "#.....#", "#######"},
         Point(1, 1),
         'F',
         {'#'},
         0,
         {"#######", "#FFFFF#", "#FFFFF#", "#######"}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        Image* image = newMap(c.before);
        std::vector<Color4B> borders;
        for (char b : c.borders) borders.push_back(colorOf(b));
        RVGraphics::fillColor(image, c.seed, colorOf(c.fill), borders, c.tolerance);
        EXPECT_EQ(mapOf(image), c.after);
        delete image;
    }
}

TEST(RVGraphics, FloodFillWithOneBorderColourMatchesTheListForm) {
    const std::vector<std::string> before = {"######", "#..#.#", "#....#", "######"};
    Image* image = newMap(before);
    // The pocket at column 4 of row 1 opens only downwards, so the fill has to come back up from
    // row 2 to reach it.
    RVGraphics::fillColor(image, Point(1, 1), kRed, kBlack, 0);
    EXPECT_EQ(mapOf(image), (std::vector<std::string>{"######", "#FF#F#", "#FFFF#", "######"}));
    delete image;
}

// Random mazes inside a closed frame, checked against a plain breadth-first
// search of the 4-connected region: the frame keeps the edge rules out of
// play, so the scanline fill must reach exactly what the search reaches.
TEST(RVGraphics, FloodFillOfRandomMazesReachesExactlyTheConnectedRegion) {
    // A fixed seed gives the same 30 mazes on each run, so a failing round can be repeated.
    stage::Random48 random(20240611);
    const int w = 41, h = 29;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::string> rows(h, std::string(w, '.'));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool frame = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                if (frame || random.nextDouble() < 0.38) rows[y][x] = '#';
            }
        }
        int sx = 0, sy = 0;
        do {
            // Remainders of 0 to 38 and 0 to 26 give columns 1 to 39 and rows 1 to 27, inside the
            // frame. Walls are drawn again, since a seed there fills nothing while the search
            // would mark it.
            sx = 1 + static_cast<int>(random.nextLong() % (w - 2));
            sy = 1 + static_cast<int>(random.nextLong() % (h - 2));
        } while (rows[sy][sx] == '#');

        std::vector<std::string> expected = rows;
        std::vector<std::pair<int, int>> queue{{sx, sy}};
        expected[sy][sx] = 'F';
        for (size_t i = 0; i < queue.size(); ++i) {
            // x and y are copies, because emplace_back below may move the vector's storage and
            // leave a reference into it dangling.
            const auto [x, y] = queue[i];
            const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
            for (int d = 0; d < 4; ++d) {
                const int nx = x + dx[d], ny = y + dy[d];
                // The map doubles as the visited set: a filled pixel is no longer '.', so none is
                // queued twice. The closed frame stops the search before an index could leave the
                // map.
                if (expected[ny][nx] != '.') continue;
                expected[ny][nx] = 'F';
                queue.emplace_back(nx, ny);
            }
        }

        Image* image = newMap(rows);
        RVGraphics::fillColor(image, Point(sx + 0.5f, sy + 0.5f), kRed, kBlack, 0);
        EXPECT_EQ(mapOf(image), expected);
        delete image;
    }
}

// The calls work on one image and build on each other, so their order matters. fillLine returns
// how many pixels it painted; searchNewSeed paints nothing and pushes one seed per unfilled run.
TEST(RVGraphics, FillLineAndSeedSearchStepsOnTheirOwn) {
    Image* image = newMap({"#......#", "#..#...#", "#......#", "#......#"});
    const std::vector<Color4B> borders{kBlack};
    // rightwards from x stops before the border and before the last column
    EXPECT_EQ(RVGraphics::fillLine(image, {4, 1}, kRed, borders, false, 0), 3);
    EXPECT_EQ(RVGraphics::fillLine(image, {0, 9}, kRed, borders, false, 0), 0);
    // row 1 between 1 and 6: the run 1..2 pushes its stopping border pixel
    // 3; 4..6 already have the fill colour, so nothing more
    std::vector<RVGraphics::PixelPoint> stack;
    RVGraphics::searchNewSeed(image, stack, 1, 6, 1, kRed, borders, 0);
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack[0].x, 3);
    EXPECT_EQ(stack[0].y, 1);
    // leftwards starts at x - 1, so a seed on the stopping pixel covers the
    // run before it; it never enters column 0
    EXPECT_EQ(RVGraphics::fillLine(image, {3, 1}, kRed, borders, true, 0), 2);
    EXPECT_EQ(RVGraphics::fillLine(image, {3, 2}, kRed, borders, true, 0), 2);
    EXPECT_EQ(RVGraphics::fillLine(image, {1, 2}, kRed, borders, true, 0), 0);
    EXPECT_EQ(mapOf(image), (std::vector<std::string>{"#......#", "#FF#FFF#", "#FF....#", "#......#"}));
    // a run that reaches the right end pushes its last pixel
    stack.clear();
    // Pixels 1 and 2 are red by now, so the unfilled run is 3 to 6 and one seed at 6 stands for
    // it.
    RVGraphics::searchNewSeed(image, stack, 1, 6, 2, kRed, borders, 0);
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack[0].x, 6);

    // the span is kept inside the picture; the first and last rows are never seeded
    Image* open = newMap({"......", "..#...", "......"});
    stack.clear();
    // The span -4 to 40 is cut to 0 to 5. The run 0 to 1 pushes the border pixel 2 that stops it,
    // and the run 3 to 5 pushes its own last pixel.
    RVGraphics::searchNewSeed(open, stack, -4, 40, 1, kRed, borders, 0);
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0].x, 2);
    EXPECT_EQ(stack[1].x, 5);
    stack.clear();
    RVGraphics::searchNewSeed(open, stack, 0, 5, 0, kRed, borders, 0);
    RVGraphics::searchNewSeed(open, stack, 0, 5, 2, kRed, borders, 0);
    EXPECT_TRUE(stack.empty());
    delete open;
    delete image;
}

TEST(RVGraphics, FillingNoPictureLogsAndDoesNothing) {
    stage::test::LogCapture capture;
    // An Image without initWithSize has no pixels, so it is treated like a null pointer: one log
    // line each, two in all.
    Image empty;
    RVGraphics::fillColor(&empty, Point(0, 0), kRed, kBlack, 0);
    RVGraphics::fillColor(nullptr, Point(0, 0), kRed, kBlack, 0);
    EXPECT_TRUE(capture.contains("fillColor"));
    EXPECT_EQ(capture.lines().size(), 2u);
}

}  // namespace
