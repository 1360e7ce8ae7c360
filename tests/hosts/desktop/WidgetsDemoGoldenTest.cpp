// The widgets demo of the real program, headless, at a tablet and a phone
// surface size: the wheel after a bottle is tapped, the gender survey, both
// age surveys (the pink one with two digits entered) and the parental gate,
// each compared at a quarter of its size with its reference. Time is stepped
// frame by frame and the gate's count is seeded from that clock, so the
// frames are the same on every run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "HostProgram.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/image/Image.h"
#include "support/GoldenImage.h"
#include "support/TestPictures.h"

namespace {

namespace fs = std::filesystem;

// Design points: the demo's buttons, the wheel's right-hand bottle, the
// survey panels' keys (their layouts are centred on the window).
const char* const kScript = R"(wait-ms 500
tap 564 540
wait-ms 600
screenshot wheel
tap 249 200
wait-ms 800
screenshot gender
tap 270 470
wait-ms 1200
tap 249 110
wait-ms 800
tap 264 596
tap 384 596
wait-ms 400
screenshot age_pink
tap 504 296
wait-ms 1200
tap 519 110
wait-ms 800
screenshot age_green
tap 504 596
tap 504 296
wait-ms 1200
tap 519 200
wait-ms 800
screenshot gate
)";
const char* const kWidgetShots[] = {"wheel", "gender", "age_pink", "age_green", "gate"};

class WidgetsDemoGolden : public ::testing::TestWithParam<const char*> {};

TEST_P(WidgetsDemoGolden, ScreensMatchTheirReferences) {
    const std::string size = GetParam();
    fs::path work = fs::path(stage::test::scratchFolder()) / ("widgets-" + size);
    varnelle::desktop::test::prepareProgramEnvironment(work);
    fs::path script = work / "widgets.script";
    std::ofstream(script) << kScript;
    std::string log = (work / "log.txt").string();
    int status = varnelle::desktop::test::runProgram(
        {VARNELLE_DESKTOP_PROGRAM, "--headless", "--size", size, "--demo", "widgets", "--script",
         script.string(), "--out", (work / "out").string()},
        log);
    const std::string logText = varnelle::desktop::test::readText(log);
    ASSERT_EQ(status, 0) << logText;
    EXPECT_NE(logText.find("host action 43 tag -1: gender,girl"), std::string::npos) << logText;
    EXPECT_NE(logText.find("host action 43 tag -1: age,12"), std::string::npos) << logText;
    EXPECT_NE(logText.find("host action 43 tag -1: parentControl,show"), std::string::npos) << logText;

    for (const char* shot : kWidgetShots) {
        SCOPED_TRACE(shot);
        stage::RefPtr<stage::Image> picture(stage::Image::create());
        ASSERT_TRUE(picture->initWithImageFile((work / "out" / (std::string(shot) + ".png")).string()));
        EXPECT_TRUE(
            stage::test::matchesGoldenScreen(picture.get(), std::string("widgets/") + shot + "_" + size));
    }
    stage::AutoreleasePool::getInstance()->drain();
}

INSTANTIATE_TEST_SUITE_P(SurfaceSizes, WidgetsDemoGolden, ::testing::Values("768x1024", "1080x1920"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             std::string name = param.param;
                             return "Size" + name.substr(0, name.find('x'));
                         });

}  // namespace
