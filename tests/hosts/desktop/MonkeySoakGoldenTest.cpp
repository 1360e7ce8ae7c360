// The soak through the real program: a short seeded run plays clean, and a
// seed replays exactly (the same bridge traffic, the same scenes counted),
// which is what makes a failure's replay command worth printing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "HostProgram.h"
#include "support/TestPictures.h"

namespace {

namespace fs = std::filesystem;

/// The lines of the log that tell what the game did: bridge actions and the soak's own.
std::string gameLines(const std::string& log) {
    std::istringstream in(log);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("host action ", 0) == 0 || line.rfind("monkey: ", 0) == 0) out += line + "\n";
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

}  // namespace
