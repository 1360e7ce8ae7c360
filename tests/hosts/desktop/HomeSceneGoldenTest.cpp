// The real program, headless, replaying a script through the home scene at
// a tablet and a phone surface size; every screenshot it writes is compared
// with its committed reference. Time is stepped frame by frame and the
// particles are seeded, so the frames are the same on every run.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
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
const Shot kShots[] = {
    {"home", "wait-ms 4000\n"},
    {"info", "wait-ms 4000\ntap %X160 34\nwait-ms 1000\n"},
    {"award", "wait-ms 4000\ntap %X55 50\nwait-ms 1000\n"},
};

struct Surface {
    const char* size;
    float visibleOriginX;
};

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

class HomeSceneGolden : public ::testing::TestWithParam<Surface> {};

TEST_P(HomeSceneGolden, ScreensMatchTheirReferences) {
    const std::string size = GetParam().size;
    fs::path work = fs::path(stage::test::scratchFolder()) / ("home-" + size);
    varnelle::desktop::test::prepareProgramEnvironment(work);  // TZ=UTC: the award dialog counts local days

    for (const Shot& shot : kShots) {
        SCOPED_TRACE(shot.name);
        fs::path scriptPath = work / (std::string(shot.name) + ".script");
        std::ofstream(scriptPath) << expand(shot.script, GetParam().visibleOriginX) << "screenshot "
                                  << shot.name << "\n";
        std::string log = (work / (std::string(shot.name) + ".log")).string();
        int status = runProgram({VARNELLE_DESKTOP_PROGRAM, "--headless", "--size", size, "--script",
                                 scriptPath.string(), "--out", (work / "out").string()},
                                log);
        ASSERT_EQ(status, 0) << varnelle::desktop::test::readText(log);

        stage::RefPtr<stage::Image> picture(stage::Image::create());
        ASSERT_TRUE(picture->initWithImageFile((work / "out" / (std::string(shot.name) + ".png")).string()));
        EXPECT_TRUE(
            stage::test::matchesGolden(picture.get(), std::string("home/") + shot.name + "_" + size, 8));
    }
    stage::AutoreleasePool::getInstance()->drain();
}

INSTANTIATE_TEST_SUITE_P(SurfaceSizes, HomeSceneGolden,
                         ::testing::Values(Surface{"768x1024", 0}, Surface{"1080x1920", 96}),
                         [](const ::testing::TestParamInfo<Surface>& param) {
                             std::string name = param.param.size;
                             return "Size" + name.substr(0, name.find('x'));
                         });

}  // namespace
