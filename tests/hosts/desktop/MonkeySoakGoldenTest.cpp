// The soak through the real program: a short seeded run plays clean, and a
// seed replays exactly (the same bridge traffic, the same scenes counted),
// which is what makes a failure's replay command worth printing; a picture
// lost at every visit is caught by the heap check.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "HostProgram.h"
#include "support/TestPictures.h"

namespace {

namespace fs = std::filesystem;

/// The lines of the log that tell what the game did: bridge actions and the
/// soak's own, without the heap figures (the GL driver's share of the heap
/// depends on its threads' timing).
std::string gameLines(const std::string& log) {
    static const std::regex heap("[0-9.]+ MB of heap");
    std::istringstream in(log);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("host action ", 0) == 0 || line.rfind("monkey: ", 0) == 0)
            out += std::regex_replace(line, heap, "MB of heap") + "\n";
    }
    return out;
}

TEST(MonkeySoak, ASeedPlaysCleanAndReplaysExactly) {
    fs::path work = fs::path(stage::test::scratchFolder()) / "monkey";
    std::vector<std::string> logs;
    for (int run = 0; run < 2; ++run) {
        // Each run from a fresh user folder, as the first start of the game.
        const fs::path folder = work / ("run" + std::to_string(run));
        varnelle::desktop::test::prepareProgramEnvironment(folder);
        const std::string log = (folder / "log.txt").string();
        ASSERT_EQ(varnelle::desktop::test::runProgram(
                      {VARNELLE_DESKTOP_PROGRAM, "--monkey", "7", "--events", "80"}, log),
                  0)
            << varnelle::desktop::test::readText(log);
        logs.push_back(gameLines(varnelle::desktop::test::readText(log)));
    }
    EXPECT_NE(logs[0].find("80 events of seed 7 played clean"), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find("first counted"), std::string::npos);
    EXPECT_EQ(logs[0], logs[1]);
}

TEST(MonkeySoak, APictureLostAtEveryVisitFailsTheHeapCheck) {
    // The same seed and length, once as it is and once losing a picture of
    // 2048 x 2048 (16 MB) at every counted visit, which passes the bound
    // within a few visits whatever the GL driver holds at the time; drawn
    // rarely, as the check does not look at the pictures.
    struct Run {
        const char* lose;
        int status;
    };
    const fs::path work = fs::path(stage::test::scratchFolder()) / "monkey-heap";
    std::string logs[2];
    const Run runs[] = {{"0", 0}, {"2048", 1}};
    for (int i = 0; i < 2; ++i) {
        const fs::path folder = work / runs[i].lose;
        varnelle::desktop::test::prepareProgramEnvironment(folder);
        setenv("VARNELLE_SOAK_LOSE_PICTURE", runs[i].lose, 1);
        const std::string log = (folder / "log.txt").string();
        const int status = varnelle::desktop::test::runProgram(
            {VARNELLE_DESKTOP_PROGRAM, "--monkey", "7", "--events", "200", "--draw-every", "1000"}, log);
        unsetenv("VARNELLE_SOAK_LOSE_PICTURE");
        logs[i] = varnelle::desktop::test::readText(log);
        EXPECT_EQ(status, runs[i].status) << logs[i];
    }
    EXPECT_NE(logs[0].find("200 events of seed 7 played clean"), std::string::npos) << logs[0];
    // The failure names the seed, the event and the check, and how to replay it.
    EXPECT_THAT(logs[1],
                testing::ContainsRegex("FAILED at event [0-9]+ of 200 \\(seed 7\\): scene .* came back "
                                       "\\(visit [0-9]+\\) with [0-9.]+ MB of heap in use"))
        << logs[1];
    EXPECT_THAT(logs[1],
                testing::ContainsRegex("replay: .*varnelle --headless --size 768x1024 --draw-every 1000 "
                                       "--monkey 7 --events [0-9]+"));
}

}  // namespace
