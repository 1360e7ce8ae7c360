// The child's play-through: the real program, headless and from a fresh
// settings store, plays each flow of hosts/desktop/playthrough/ at a tablet
// and a phone surface size (and one flow on a wide screen, pillarboxed);
// every screenshot a flow takes is compared, at a quarter of its size, with
// its reference under tests/golden/playthrough/<flow>/. A missing reference
// fails; a changed one fails with the actual picture and a diff written to
// the test output folder. Each flow and size is a test of its own, so ctest
// runs them side by side. The flows' questions go to the host, which prints
// them: the log must show each one the flow raises.
#include <gtest/gtest.h>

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
#include "support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using varnelle::desktop::test::Surface;

struct Flow {
    const char* name;
    Surface surface;
    /// Lines the program's log must hold (the questions the flow raises).
    std::vector<const char*> logLines;
};

const Surface kTablet{"768x1024", 1.0f, 0};
const Surface kPhone{"1080x1920", 0.75f, 96};
const Surface kWide{"1920x1080", 1.0f, 0};  // a 3:4 frame of 810 x 1080 between bars

const std::vector<const char*> kHomeLog = {"host action 14 tag -1"};
const std::vector<const char*> kMenusLog = {"host action 43 tag -1: chooseTheme,wedding",
                                            "host action 43 tag -1: chooseTheme,stage"};
const std::vector<const char*> kNailLog = {"host action 3 tag 132: Apply to All|"};
const std::vector<const char*> kHandLog = {
    "host action 3 tag 131: If you want to design your own nails, these nail stickers will be lost.",
    "host action 3 tag 134: Apply to Both|Are you sure to apply these designs to both hands?",
    "host action 3 tag 106: Reset?|Are you sure to reset?",
    "host action 3 tag 107: Are you sure to start over? All changes will be lost."};

// Names the parameter in test output (not its bytes).
void PrintTo(const Flow& flow, std::ostream* out) { *out << flow.name << " at " << flow.surface.size; }

std::vector<std::string> screenshotsOf(const std::string& script) {
    std::vector<std::string> names;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string command, name;
        if (words >> command >> name && command == "screenshot") names.push_back(name);
    }
    return names;
}

class Playthrough : public ::testing::TestWithParam<Flow> {};

TEST_P(Playthrough, EveryStepMatchesItsReference) {
    const Flow& flow = GetParam();
    const std::string size = flow.surface.size;
    fs::path work = fs::path(stage::test::scratchFolder()) / (std::string(flow.name) + "-" + size);
    varnelle::desktop::test::prepareProgramEnvironment(work);

    std::ifstream source(fs::path(VARNELLE_TEST_DATA_DIR) / "../hosts/desktop/playthrough" /
                         (std::string(flow.name) + ".script"));
    ASSERT_TRUE(source.good()) << flow.name;
    const std::string text((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    const fs::path scriptPath = work / "flow.script";
    std::ofstream(scriptPath) << varnelle::desktop::test::scriptFor(text, flow.surface);

    const std::string log = (work / "flow.log").string();
    int status = varnelle::desktop::test::runProgram(
        {VARNELLE_DESKTOP_PROGRAM, "--headless", "--size", size, "--draw-screenshots-only", "--script",
         scriptPath.string(), "--out", (work / "out").string()},
        log);
    const std::string logText = varnelle::desktop::test::readText(log);
    ASSERT_EQ(status, 0) << logText;
    for (const char* line : flow.logLines) EXPECT_NE(logText.find(line), std::string::npos) << line;

    const std::vector<std::string> shots = screenshotsOf(text);
    ASSERT_FALSE(shots.empty());
    for (const std::string& shot : shots) {
        SCOPED_TRACE(shot);
        stage::RefPtr<stage::Image> picture(stage::Image::create());
        ASSERT_TRUE(picture->initWithImageFile((work / "out" / (shot + ".png")).string()));
        EXPECT_TRUE(stage::test::matchesGoldenScreen(
            picture.get(), std::string("playthrough/") + flow.name + "/" + shot + "_" + size));
    }
    stage::AutoreleasePool::getInstance()->drain();
}

INSTANTIATE_TEST_SUITE_P(Flows, Playthrough,
                         ::testing::Values(Flow{"home", kTablet, kHomeLog}, Flow{"home", kPhone, kHomeLog},
                                           Flow{"menus", kTablet, kMenusLog},
                                           Flow{"menus", kPhone, kMenusLog}, Flow{"nail", kTablet, kNailLog},
                                           Flow{"nail", kPhone, kNailLog}, Flow{"hand", kTablet, kHandLog},
                                           Flow{"hand", kPhone, kHandLog}, Flow{"hand", kWide, kHandLog}),
                         [](const ::testing::TestParamInfo<Flow>& param) {
                             std::string size = param.param.surface.size;
                             return std::string(param.param.name) + "_" + size.substr(0, size.find('x')) +
                                    "x" + size.substr(size.find('x') + 1);
                         });

}  // namespace
