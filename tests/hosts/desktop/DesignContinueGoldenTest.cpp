// The real program, headless, at 768 x 1024: hosts/desktop/continue.script
// designs, ends the program, starts it again and continues, and the nail and
// the hand look the same as before the end (within 8 levels per channel, the
// golden tolerance); then three designs made in three runs show in the home
// scene's gallery, compared at a quarter size with its committed reference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "HostProgram.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/image/Image.h"
#include "support/GoldenImage.h"
#include "support/TestPictures.h"

namespace {

namespace fs = std::filesystem;

// Splits the script into two runs at its exit line, and gives the test what it needs to play a
// script and compare the pictures it leaves.
class DesignContinueGolden : public ::testing::Test {
protected:
    void SetUp() override {
        work = fs::path(stage::test::scratchFolder()) / "continue";
        // Done once per test and not in run(), so what one run of the program saves is still there
        // for the next.
        varnelle::desktop::test::prepareProgramEnvironment(work);
        std::ifstream source(fs::path(VARNELLE_TEST_DATA_DIR) / "../hosts/desktop/continue.script");
        ASSERT_TRUE(source.good());
        std::string line;
        bool second = false;
        while (std::getline(source, line)) {
            // The exit line itself goes into neither part.
            if (line == "exit") {
                second = true;
                continue;
            }
            (second ? secondRun : firstRun) += line + "\n";
        }
        ASSERT_TRUE(second) << "continue.script has no exit line";
    }
    void TearDown() override { stage::AutoreleasePool::getInstance()->drain(); }

    // Script and log are named after the run, but all runs write to one output folder. Pictures of
    // an earlier run stay there for comparison unless a later run takes a screenshot of the same
    // name.
    void run(const std::string& name, const std::string& script) {
        fs::path path = work / (name + ".script");
        std::ofstream(path) << script;
        std::string log = (work / (name + ".log")).string();
        int status =
            varnelle::desktop::test::runProgram({VARNELLE_DESKTOP_PROGRAM, "--headless", "--size", "768x1024",
                                                 "--script", path.string(), "--out", (work / "out").string()},
                                                log);
        ASSERT_EQ(status, 0) << varnelle::desktop::test::readText(log);
    }
    stage::RefPtr<stage::Image> shot(const std::string& name) {
        stage::RefPtr<stage::Image> picture(stage::Image::create());
        // Not fatal, because a function that returns a value cannot use ASSERT_TRUE; the picture
        // is returned even when loading failed.
        EXPECT_TRUE(picture->initWithImageFile((work / "out" / (name + ".png")).string())) << name;
        return picture;
    }
    static int differingPixels(const stage::Image* a, const stage::Image* b) {
        // Differing sizes give -1, which the test's comparison with 0 also rejects.
        if (a->getWidth() != b->getWidth() || a->getHeight() != b->getHeight()) return -1;
        int n = 0;
        for (int y = 0; y < a->getHeight(); ++y) {
            for (int x = 0; x < a->getWidth(); ++x) {
                stage::Color4B p = a->getPixel(x, y), q = b->getPixel(x, y);
                // Each comparison adds 0 or 1, so a pixel counts once however many channels
                // differ: a difference of 8 passes, 9 counts. Alpha is left out.
                n += std::abs(p.r - q.r) > 8 || std::abs(p.g - q.g) > 8 || std::abs(p.b - q.b) > 8;
            }
        }
        return n;
    }

    fs::path work;
    std::string firstRun;
    std::string secondRun;
};

// The order of the runs matters: the second continues what the first saved, and the gallery run
// comes last, when the first design and the two recoloured ones exist.
TEST_F(DesignContinueGolden, ADesignEndedByClosingContinuesAsItWasAndTheGalleryShowsThree) {
    run("first", firstRun);
    run("second", secondRun);
    for (const char* view : {"nail", "hand"}) {
        SCOPED_TRACE(view);
        stage::RefPtr<stage::Image> before = shot(std::string("before_") + view);
        stage::RefPtr<stage::Image> after = shot(std::string("after_") + view);
        EXPECT_EQ(differingPixels(before.get(), after.get()), 0);
    }

    // Two more designs, with other polish colours, then the gallery.
    for (const char* colour : {"278", "596"}) {
        std::string script = firstRun;
        // The 12 characters are exactly the length of the text searched for, with its trailing
        // space. Only the first such tap changes, and only in x: "tap 490 275 " becomes "tap 278
        // 275 ". If the script lost this tap, find would return npos and replace would throw, so
        // the two must be changed together.
        script.replace(script.find("tap 490 275 "), 12, std::string("tap ") + colour + " 275 ");
        run(std::string("design_") + colour, script);
    }
    run("gallery", "wait-ms 4000\ntap 180 510\nwait-ms 1500\nscreenshot gallery\n");
    EXPECT_TRUE(stage::test::matchesGoldenScreen(shot("gallery").get(), "saving/gallery_768x1024"));
}

}  // namespace
