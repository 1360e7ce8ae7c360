// The real program, headless: going fullscreen (F11) and resizing the window
// in the middle of a scene keep the game's 3:4 frame unstretched, centred
// between bars of the background colour (beside it in a wide window, above
// and below it in a narrow one), and touches at window pixels land on what
// the frame shows there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "HostProgram.h"
#include "WindowCompositor.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/image/Image.h"
#include "support/TestEnvironment.h"

#ifdef VARNELLE_DESKTOP_PROGRAM

namespace {

namespace fs = std::filesystem;

bool isBarColour(const stage::Image* picture, int x, int y) {
    const unsigned char* p = picture->getData() + (static_cast<size_t>(y) * picture->getWidth() + x) * 4;
    const unsigned char* bar = varnelle::desktop::WindowCompositor::kBackground;
    return std::abs(p[0] - bar[0]) <= 2 && std::abs(p[1] - bar[1]) <= 2 && std::abs(p[2] - bar[2]) <= 2;
}

stage::RefPtr<stage::Image> load(const fs::path& path) {
    stage::RefPtr<stage::Image> picture(stage::Image::create());
    if (!picture->initWithImageFile(path.string())) return nullptr;
    return picture;
}

TEST(WindowResize, FullscreenAndResizeMidSceneKeepTheFrameAndTheTouches) {
    fs::path work = fs::path(stage::test::scratchFolder()) / "resize";
    varnelle::desktop::test::prepareProgramEnvironment(work);
    // The home scene at 768 x 1024; F11 makes it a 1920 x 1080 screen, where
    // the frame is 810 x 1080 at x 555 and the play button (design 384, 470)
    // lies at window pixels (960, 584). Then a phone-shaped window, where
    // the frame is 600 x 800 at y 200, and F11 again back to the window's
    // own size.
    std::ofstream(work / "resize.script") << "wait-ms 4000\n"
                                             "key fullscreen\n"
                                             "wait-frames 2\n"
                                             "screenshot wide_home\n"
                                             "tap-px 960 584\n"
                                             "wait-ms 3800\n"
                                             "screenshot wide_design\n"
                                             "resize 600 1200\n"
                                             "wait-frames 2\n"
                                             "screenshot tall_design\n"
                                             "key fullscreen\n"
                                             "wait-frames 2\n"
                                             "screenshot window_design\n";
    const std::string log = (work / "resize.log").string();
    int status = varnelle::desktop::test::runProgram(
        {VARNELLE_DESKTOP_PROGRAM, "--headless", "--script", (work / "resize.script").string(), "--out",
         (work / "out").string()},
        log);
    const std::string text = varnelle::desktop::test::readText(log);
    ASSERT_EQ(status, 0) << text;
    const size_t wideAt = text.find("host: window 1920x1080, game frame 810x1080 at 555,0");
    ASSERT_NE(wideAt, std::string::npos) << text;
    EXPECT_NE(text.find("host: window 600x1200, game frame 600x800 at 0,200"), std::string::npos) << text;
    EXPECT_NE(text.find("host: window 768x1024, game frame 768x1024 at 0,0"), std::string::npos) << text;
    // The tap at window pixels reached the home scene's play button: the
    // design scene, once up, tells the host (action 20).
    EXPECT_NE(text.find("host action 20 tag -1", wideAt), std::string::npos) << text;

    auto wideHome = load(work / "out" / "wide_home.png");
    auto wideDesign = load(work / "out" / "wide_design.png");
    ASSERT_TRUE(wideHome && wideDesign);
    for (stage::Image* wide : {wideHome.get(), wideDesign.get()}) {
        ASSERT_EQ(wide->getWidth(), 1920);
        ASSERT_EQ(wide->getHeight(), 1080);
        for (int y : {10, 540, 1070}) {
            EXPECT_TRUE(isBarColour(wide, 20, y));
            EXPECT_TRUE(isBarColour(wide, 550, y));
            EXPECT_TRUE(isBarColour(wide, 1370, y));
            EXPECT_TRUE(isBarColour(wide, 1900, y));
        }
    }
    // The scene changed under the tap: the frame's middle is another picture.
    int differing = 0;
    for (int y = 100; y < 1000; y += 50) {
        for (int x = 600; x < 1320; x += 40) {
            const unsigned char* a = wideHome->getData() + (static_cast<size_t>(y) * 1920 + x) * 4;
            const unsigned char* b = wideDesign->getData() + (static_cast<size_t>(y) * 1920 + x) * 4;
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30) ++differing;
        }
    }
    EXPECT_GT(differing, 50);

    auto tall = load(work / "out" / "tall_design.png");
    auto window = load(work / "out" / "window_design.png");
    ASSERT_TRUE(tall && window);
    EXPECT_EQ(tall->getWidth(), 600);
    EXPECT_EQ(tall->getHeight(), 1200);
    EXPECT_EQ(window->getWidth(), 768);
    EXPECT_EQ(window->getHeight(), 1024);
    // A narrow window: bars above and below the frame, none beside it (the
    // design scene's toolbar lies at the frame's bottom edge).
    for (int x : {5, 300, 595}) {
        EXPECT_TRUE(isBarColour(tall.get(), x, 100));
        EXPECT_TRUE(isBarColour(tall.get(), x, 1100));
    }
    EXPECT_FALSE(isBarColour(tall.get(), 5, 960) && isBarColour(tall.get(), 595, 960));
    stage::AutoreleasePool::getInstance()->drain();
}

}  // namespace

#endif
