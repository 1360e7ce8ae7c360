// The real program, headless, playing hosts/desktop/design.script from the
// splash into the design scene and home again at a tablet and a phone
// surface size; every screenshot it writes is compared, at a quarter of its
// size, with its committed reference. The script's points are laid out for
// 768 x 1024; for other sizes each point moves the way the node it names is
// placed (about the window centre, from the bottom edge, or with the pop-up
// menu from the top-left corner). Time is stepped frame by frame and the
// random generator is seeded from the game clock, so frames repeat exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostProgram.h"
#include "ScriptSurface.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/image/Image.h"
#include "support/GoldenImage.h"
#include "support/TestPictures.h"

namespace {

namespace fs = std::filesystem;

const char* const kDesignShots[] = {"design_chooser",   "design_theme",       "design_hand_item",
                                    "design_nail",      "design_hand_design", "design_right_hand",
                                    "design_home_again"};

using varnelle::desktop::test::scriptFor;
using varnelle::desktop::test::Surface;

class DesignSceneGolden : public ::testing::TestWithParam<Surface> {};

TEST_P(DesignSceneGolden, PlayThroughMatchesItsReferences) {
    const Surface& surface = GetParam();
    const std::string size = surface.size;
    fs::path work = fs::path(stage::test::scratchFolder()) / ("design-" + size);
    varnelle::desktop::test::prepareProgramEnvironment(work);

    std::ifstream source(fs::path(VARNELLE_TEST_DATA_DIR) / "../hosts/desktop/design.script");
    ASSERT_TRUE(source.good());
    std::string text((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    fs::path scriptPath = work / "design.script";
    std::ofstream(scriptPath) << scriptFor(text, surface);

    std::string log = (work / "design.log").string();
    int status = varnelle::desktop::test::runProgram(
        {VARNELLE_DESKTOP_PROGRAM, "--headless", "--size", size, "--script", scriptPath.string(), "--out",
         (work / "out").string()},
        log);
    const std::string logText = varnelle::desktop::test::readText(log);
    ASSERT_EQ(status, 0) << logText;
    // The play-through reached the design scene's questions and went home.
    EXPECT_NE(logText.find("host action 43 tag -1: chooseTheme,wedding"), std::string::npos);
    EXPECT_NE(logText.find("host action 3 tag 107: Are you sure to start over?"), std::string::npos);

    for (const char* shot : kDesignShots) {
        SCOPED_TRACE(shot);
        stage::RefPtr<stage::Image> picture(stage::Image::create());
        ASSERT_TRUE(picture->initWithImageFile((work / "out" / (std::string(shot) + ".png")).string()));
        EXPECT_TRUE(
            stage::test::matchesGoldenScreen(picture.get(), std::string("design/") + shot + "_" + size));
    }
    stage::AutoreleasePool::getInstance()->drain();
}

INSTANTIATE_TEST_SUITE_P(SurfaceSizes, DesignSceneGolden,
                         ::testing::Values(Surface{"768x1024", 1.0f, 0}, Surface{"1080x1920", 0.75f, 96}),
                         [](const ::testing::TestParamInfo<Surface>& param) {
                             std::string name = param.param.size;
                             return "Size" + name.substr(0, name.find('x'));
                         });

}  // namespace
