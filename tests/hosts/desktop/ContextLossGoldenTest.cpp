// The real program, headless, loses its GL context in the middle of a scene
// (the script's lose-context) and makes a new one: the screen after it must
// match the screen before it, the home scene with a dialog open (cached
// textures, shaders, labels), a painted canvas (a render texture's picture)
// and the home scene in a pillarboxed window alike; a restart in that
// window brings the same screen back too. Only animations may move a few
// pixels in between.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostProgram.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/image/Image.h"
#include "support/TestPictures.h"

namespace {

namespace fs = std::filesystem;

/// The share of pixels whose colour differs by more than `tolerance` in a channel.
double differingShare(const stage::Image* a, const stage::Image* b, int tolerance) {
    if (a->getWidth() != b->getWidth() || a->getHeight() != b->getHeight()) return 1;
    size_t differing = 0;
    for (int y = 0; y < a->getHeight(); ++y) {
        for (int x = 0; x < a->getWidth(); ++x) {
            const stage::Color4B p = a->getPixel(x, y), q = b->getPixel(x, y);
            if (std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance ||
                std::abs(p.b - q.b) > tolerance)
                ++differing;
        }
    }
    return static_cast<double>(differing) / (static_cast<double>(a->getWidth()) * a->getHeight());
}

struct Case {
    const char* name;
    std::vector<std::string> extraArgs;
    const char* script;
    /// What happens between the two screenshots.
    const char* change = "lose-context\nwait-frames 2\n";
};

TEST(ContextLoss, TheScreenComesBackAsItWas) {
    const Case cases[] = {
        {"home with the information dialog", {}, "wait-ms 4000\ntap 160 34\nwait-ms 1000\n"},
        {"a painted canvas",
         {"--demo", "canvas"},
         "wait-frames 10\ndrag 150 600 600 700 300\ndrag 200 400 500 800 300\nwait-frames 5\n"},
        // In a pillarboxed window, drawn only for the screenshots: the first
        // frames after the loss already land in the game's frame, and the
        // game starts again in that frame, not in the whole window.
        {"home fullscreen, drawn for screenshots only",
         {"--draw-screenshots-only"},
         "wait-ms 4000\nkey fullscreen\nwait-frames 2\n"},
        {"home fullscreen, restarted",
         {"--draw-screenshots-only"},
         "wait-ms 4000\nkey fullscreen\nwait-frames 2\n",
         "restart\nwait-ms 4500\n"},
    };
    fs::path work = fs::path(stage::test::scratchFolder()) / "context-loss";
    varnelle::desktop::test::prepareProgramEnvironment(work);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path out = work / ("out" + std::to_string(index));
        const fs::path scriptPath = work / ("run" + std::to_string(index++) + ".script");
        std::ofstream(scriptPath) << c.script << "screenshot before\n" << c.change << "screenshot after\n";
        std::vector<std::string> args = {VARNELLE_DESKTOP_PROGRAM, "--headless", "--script",
                                         scriptPath.string(),      "--out",      out.string()};
        args.insert(args.end(), c.extraArgs.begin(), c.extraArgs.end());
        const std::string log = (out.string() + ".log");
        ASSERT_EQ(varnelle::desktop::test::runProgram(args, log), 0)
            << varnelle::desktop::test::readText(log);
        if (std::string(c.change).rfind("lose-context", 0) == 0) {
            EXPECT_NE(varnelle::desktop::test::readText(log).find("GL context lost and made anew"),
                      std::string::npos);
        }

        stage::RefPtr<stage::Image> before(stage::Image::create());
        stage::RefPtr<stage::Image> after(stage::Image::create());
        ASSERT_TRUE(before->initWithImageFile((out / "before.png").string()));
        ASSERT_TRUE(after->initWithImageFile((out / "after.png").string()));
        EXPECT_LT(differingShare(before.get(), after.get(), 8), 0.01)
            << "of " << before->getWidth() << " x " << before->getHeight();
    }
    stage::AutoreleasePool::getInstance()->drain();
}

}  // namespace
