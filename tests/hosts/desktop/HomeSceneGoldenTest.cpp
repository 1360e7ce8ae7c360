// The real program, headless, replaying a script through the home scene at
// a tablet, a phone and a landscape window size; every screenshot it writes
// is compared with its committed reference (kept at a quarter size). Time is
// stepped frame by frame and the particles are seeded, so the frames are the
// same on every run. The launch screen that shows until the home scene is up
// is checked by its colours.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "HostProgram.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/image/Image.h"
#include "support/GoldenImage.h"
#include "support/TestPictures.h"

namespace {

namespace fs = std::filesystem;
using varnelle::desktop::test::runProgram;

struct Shot {
    const char* name;
    /// Commands before the screenshot; %X stands for a design x of the bottom
    /// bar, shifted by the visible origin (the phone crops the sides).
    const char* script;
};

// The home scene after the splash, and each dialog of the bottom bar opened.
const Shot kHomeShots[] = {
    {"home", "wait-ms 4000\n"},
    {"info", "wait-ms 4000\ntap %X125 34\nwait-ms 1000\n"},
    {"award", "wait-ms 4000\ntap %X55 50\nwait-ms 1000\n"},
};

struct HomeSurface {
    const char* size;
    float visibleOriginX;
    /// The game's frame in the window: its left edge and width in pixels.
    int frameX;
    int frameWidth;
};

void PrintTo(const HomeSurface& surface, std::ostream* out) { *out << surface.size; }

/// The launch screen's colour, as the host fills the frame and the bars.
const stage::Color4B kLaunchColour(255, 225, 236, 255);

bool isLaunchColour(const stage::Color4B& c) {
    return std::abs(c.r - kLaunchColour.r) <= 2 && std::abs(c.g - kLaunchColour.g) <= 2 &&
           std::abs(c.b - kLaunchColour.b) <= 2;
}

std::string expand(const std::string& script, float originX) {
    std::string out;
    for (size_t i = 0; i < script.size(); ++i) {
        if (script.compare(i, 2, "%X") == 0) {
            size_t end = i + 2;
            while (end < script.size() && std::isdigit(static_cast<unsigned char>(script[end]))) ++end;
            out += std::to_string(static_cast<int>(originX) + std::stoi(script.substr(i + 2, end - i - 2)));
            i = end - 1;
        } else {
            out += script[i];
        }
    }
    return out;
}

class HomeSceneGolden : public ::testing::TestWithParam<HomeSurface> {
protected:
    void SetUp() override {
        work = fs::path(stage::test::scratchFolder()) / ("home-" + std::string(GetParam().size));
        varnelle::desktop::test::prepareProgramEnvironment(
            work);  // TZ=UTC: the award dialog counts local days
    }
    /// Runs the program on a script ending in "screenshot NAME" and reads the picture.
    stage::RefPtr<stage::Image> shoot(const std::string& name, const std::string& script) const;

    fs::path work;
};

stage::RefPtr<stage::Image> HomeSceneGolden::shoot(const std::string& name, const std::string& script) const {
    fs::path scriptPath = work / (name + ".script");
    std::ofstream(scriptPath) << expand(script, GetParam().visibleOriginX) << "screenshot " << name << "\n";
    std::string log = (work / (name + ".log")).string();
    int status = runProgram({VARNELLE_DESKTOP_PROGRAM, "--headless", "--size", GetParam().size, "--script",
                             scriptPath.string(), "--out", (work / "out").string()},
                            log);
    EXPECT_EQ(status, 0) << varnelle::desktop::test::readText(log);
    stage::RefPtr<stage::Image> picture(stage::Image::create());
    if (status != 0 || !picture->initWithImageFile((work / "out" / (name + ".png")).string())) return nullptr;
    return picture;
}

TEST_P(HomeSceneGolden, ScreensMatchTheirReferences) {
    for (const Shot& shot : kHomeShots) {
        SCOPED_TRACE(shot.name);
        stage::RefPtr<stage::Image> picture = shoot(shot.name, shot.script);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(stage::test::matchesGoldenScreen(
            picture.get(), std::string("home/") + shot.name + "_" + GetParam().size));
    }
    stage::AutoreleasePool::getInstance()->drain();
}

TEST_P(HomeSceneGolden, LaunchScreenShowsFromTheFirstFramesUntilTheHomeSceneIsUp) {
    const HomeSurface& surface = GetParam();
    stage::RefPtr<stage::Image> launch = shoot("launch", "wait-frames 2\n");
    ASSERT_TRUE(launch);
    const int h = launch->getHeight();
    const int left = surface.frameX, right = surface.frameX + surface.frameWidth - 1;
    // The frame's corners and the bars beside it have the launch colour, the
    // middle holds the title picture.
    for (int x : {0, left + 2, right - 2, launch->getWidth() - 1}) {
        for (int y : {2, h - 3}) EXPECT_TRUE(isLaunchColour(launch->getPixel(x, y))) << x << "," << y;
    }
    int titlePixels = 0;
    for (int x = left; x <= right; x += 4) {
        titlePixels += isLaunchColour(launch->getPixel(x, h / 2)) ? 0 : 1;
    }
    EXPECT_GT(titlePixels, surface.frameWidth / 4 / 3) << "the title picture is in the middle";

    // Once the home scene is up the frame shows it; the bars stay.
    stage::RefPtr<stage::Image> home = shoot("after", "wait-ms 4000\n");
    ASSERT_TRUE(home);
    EXPECT_FALSE(isLaunchColour(home->getPixel(left + 2, 2)));
    EXPECT_TRUE(isLaunchColour(home->getPixel(0, 2)) == (surface.frameX > 0));
    stage::AutoreleasePool::getInstance()->drain();
}

INSTANTIATE_TEST_SUITE_P(SurfaceSizes, HomeSceneGolden,
                         ::testing::Values(HomeSurface{"768x1024", 0, 0, 768},
                                           HomeSurface{"1080x1920", 96, 0, 1080},
                                           HomeSurface{"1920x1080", 0, 555, 810}),
                         [](const ::testing::TestParamInfo<HomeSurface>& param) {
                             std::string name = param.param.size;
                             return "Size" + name.substr(0, name.find('x'));
                         });

}  // namespace
