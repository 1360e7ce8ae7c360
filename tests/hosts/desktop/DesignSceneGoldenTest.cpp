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
#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/image/Image.h"
#include "support/GoldenImage.h"
#include "support/TestPictures.h"

namespace {

namespace fs = std::filesystem;

struct Surface {
    const char* size;
    float scale;           // visible width / 768
    float visibleOriginX;  // the phone crops the sides
};

const char* const kShots[] = {"design_chooser",     "design_theme",      "design_hand_item", "design_nail",
                              "design_hand_design", "design_right_hand", "design_home_again"};

/// One point of the script moved from the 768 x 1024 layout to the surface.
std::pair<float, float> movePoint(float x, float y, const std::string& place, const Surface& s) {
    if (place == "bottom") return {384 + (x - 384) * s.scale, y * s.scale};
    if (place == "menu") return {s.visibleOriginX + 10 + (x - 10) * s.scale, 1014 - (1014 - y) * s.scale};
    return {384 + (x - 384) * s.scale, 512 + (y - 512) * s.scale};
}

/// The script with every tap and drag point moved for the surface.
std::string scriptFor(const std::string& text, const Surface& s) {
    std::istringstream in(text);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command != "tap" && command != "drag") {
            out << line << "\n";
            continue;
        }
        std::vector<float> numbers;
        std::string word;
        while (words >> word && word != "#") numbers.push_back(std::stof(word));
        std::string place;
        words >> place;
        if (!place.empty() && place.back() == ':') place.pop_back();
        out << command;
        for (size_t i = 0; i + 1 < numbers.size() && i < 4; i += 2) {
            auto [x, y] = movePoint(numbers[i], numbers[i + 1], place, s);
            out << " " << std::lround(x) << " " << std::lround(y);
        }
        if (numbers.size() % 2 == 1) out << " " << numbers.back();  // a drag's duration
        out << "\n";
    }
    return out.str();
}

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

    for (const char* shot : kShots) {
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
