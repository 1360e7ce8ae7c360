// The child's play-through: the real program, headless and from a fresh
// settings store, plays each flow of hosts/desktop/playthrough/ (home, a
// first visit, the menus, a nail, the hand, the snapshot and show stage) at
// a tablet and a phone surface size (and one flow on a wide screen, pillarboxed);
// every screenshot a flow takes is compared, at a quarter of its size, with
// its reference under tests/golden/playthrough/<flow>/. A missing reference
// fails; a changed one fails with the actual picture and a diff written to
// the test output folder. Each flow and size is a test of its own, so ctest
// runs them side by side. The flows' questions go to the host, which prints
// them: the log must show each one the flow raises. The show flow's album
// pictures, mails and camera picture are opened as a person would: they
// decode at the sizes the game made them, the mails parse with the snapshot
// attached.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "stage/services/Base64.h"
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
    /// The flow mails and photographs: it runs without the parental gate,
    /// over a plain photo, and the files it leaves are checked.
    bool shares = false;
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
// The welcome of a first visit; after half a minute away, the full-screen ad
// (not on the desktop) and the session's second start.
const std::vector<const char*> kFirstLog = {"host action 7 tag 137: Welcome to Varnelle.|",
                                            "host action 31 tag -1: 2"};
const std::vector<const char*> kShowLog = {
    "host action 3 tag 135: Best Nails of the Week!|", "host action 43 tag -1: contest",
    "host action 8 tag -1: ",  // the social upload: nothing on the desktop
    "host action 7 tag -1: Success!|The picture that created has been added into your Photos Album!",
    "host action 43 tag -1: camera,together"};

/// A plain colour, so that the photo frame's window shows it.
const stage::Color4B kPhotoColour(90, 170, 230, 255);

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

/// The picture at `path`, or null when it does not decode.
stage::RefPtr<stage::Image> picture(const fs::path& path) {
    stage::RefPtr<stage::Image> image(stage::Image::create());
    return image->initWithImageFile(path.string()) ? image : stage::RefPtr<stage::Image>();
}

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file()) out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

/// The JPEG attached to a saved mail, decoded, or null.
stage::RefPtr<stage::Image> attachmentOf(const std::string& message, const fs::path& scratch) {
    const std::string boundaryKey = "boundary=\"";
    const size_t boundaryAt = message.find(boundaryKey);
    if (boundaryAt == std::string::npos) return {};
    const size_t from = boundaryAt + boundaryKey.size();
    const std::string marker = "--" + message.substr(from, message.find('"', from) - from);
    const size_t part = message.find("Content-Type: image/jpeg; name=\"screenshot.jpg\"");
    const size_t body = message.find("\r\n\r\n", part);
    const size_t end = message.find(marker, body);
    if (part == std::string::npos || end == std::string::npos ||
        message.find(marker + "--", end) == std::string::npos)
        return {};
    std::string encoded;
    for (char c : message.substr(body + 4, end - body - 4)) {
        if (c != '\r' && c != '\n') encoded += c;
    }
    stage::ByteVector bytes;
    if (!stage::Base64::decode(encoded, bytes)) return {};
    std::ofstream(scratch, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return picture(scratch);
}

/// The show flow's files: the snapshot and the camera's picture in the
/// album, the contest entry and the share mail with the snapshot attached,
/// the photo frame in design units and the camera's picture over the photo.
void checkSharedFiles(const fs::path& work, const Surface& surface, const std::string& log) {
    const std::string size = surface.size;
    const int width = std::stoi(size.substr(0, size.find('x')));
    const int height = std::stoi(size.substr(size.find('x') + 1));

    const std::vector<fs::path> album = filesIn(work / "home/Pictures/Varnelle/Varnelle");
    ASSERT_EQ(album.size(), 2u) << log;  // whole: no temporary file beside them
    for (const fs::path& saved : album) {
        // "Varnelle", fourteen digits of the local time, ".jpg".
        const std::string name = saved.filename().string();
        EXPECT_TRUE(name.size() == 26 && name.rfind("Varnelle", 0) == 0 && name.substr(22) == ".jpg" &&
                    name.find_first_not_of("0123456789", 8) == 22)
            << name;
    }
    // The snapshot is a capture of the whole surface; the camera's picture
    // fills the visible width at the frame's 3:4.
    stage::RefPtr<stage::Image> snapshot = picture(album[0]);
    stage::RefPtr<stage::Image> camera = picture(album[1]);
    ASSERT_TRUE(snapshot && camera);
    EXPECT_EQ(snapshot->getWidth(), width);
    EXPECT_EQ(snapshot->getHeight(), height);
    EXPECT_EQ(camera->getWidth(), width);
    EXPECT_EQ(camera->getHeight(), width * 4 / 3);

    // The contest entry goes to the contest's address, the share mail to
    // whoever the player picks; both carry the snapshot.
    const fs::path mails = work / "cache/varnelle/mail";
    const std::string contest = varnelle::desktop::test::readText((mails / "mail-1.eml").string());
    const std::string share = varnelle::desktop::test::readText((mails / "mail-2.eml").string());
    EXPECT_NE(contest.find("To: contest@example.com\r\nSubject: Submit for Nail Design Contest!\r\n"),
              std::string::npos)
        << contest.substr(0, 200);
    EXPECT_NE(share.find("Subject: Varnelle!\r\n"), std::string::npos) << share.substr(0, 200);
    EXPECT_NE(share.find("Look at the best app for you!\r\n\r\nIt's the funnest game for Girls.\r\n"),
              std::string::npos);
    for (const std::string* message : {&contest, &share}) {
        stage::RefPtr<stage::Image> attached = attachmentOf(*message, work / "attachment.jpg");
        ASSERT_TRUE(attached) << message->substr(0, 200);
        EXPECT_EQ(attached->getWidth(), width);
        EXPECT_EQ(attached->getHeight(), height);
    }

    const fs::path temporary = work / "cache/varnelle/tmp";
    stage::RefPtr<stage::Image> frame = picture(temporary / "photo_frame.png");
    stage::RefPtr<stage::Image> composed = picture(temporary / "camera-1.png");
    ASSERT_TRUE(frame && composed);
    EXPECT_EQ(frame->getWidth(), 768);
    EXPECT_EQ(frame->getHeight(), 1024);
    EXPECT_EQ(composed->getWidth(), 768);
    EXPECT_EQ(composed->getHeight(), 1024);
    EXPECT_EQ(composed->getPixel(384, 200), kPhotoColour);  // the photo in the window
    EXPECT_NE(
        log.find("host action 30 tag 112: " + (temporary / "photo_frame.png").string() + "|0|1|1|0|0|camera"),
        std::string::npos);
}

class Playthrough : public ::testing::TestWithParam<Flow> {
protected:
    // No director runs here to drain the pictures the test made.
    void TearDown() override { stage::AutoreleasePool::getInstance()->drain(); }
};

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

    std::vector<std::string> args = {VARNELLE_DESKTOP_PROGRAM, "--headless", "--size", size,
                                     "--draw-screenshots-only"};
    args.insert(args.end(), {"--script", scriptPath.string(), "--out", (work / "out").string()});
    if (flow.shares) {
        const fs::path photo = work / "photo.png";
        stage::RefPtr<stage::Image> image(stage::Image::create());
        ASSERT_TRUE(image->initWithSize(60, 80));
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 60; ++x) image->setPixel(x, y, kPhotoColour);
        ASSERT_TRUE(image->saveToFile(photo.string()));
        args.insert(args.end(), {"--no-parental-gate", "--photo", photo.string()});
    }
    const std::string log = (work / "flow.log").string();
    const int status = varnelle::desktop::test::runProgram(args, log);
    const std::string logText = varnelle::desktop::test::readText(log);
    ASSERT_EQ(status, 0) << logText;
    for (const char* line : flow.logLines) EXPECT_NE(logText.find(line), std::string::npos) << line;
    if (flow.shares) checkSharedFiles(work, flow.surface, logText);

    const std::vector<std::string> shots = screenshotsOf(text);
    ASSERT_FALSE(shots.empty());
    for (const std::string& shot : shots) {
        SCOPED_TRACE(shot);
        stage::RefPtr<stage::Image> screen = picture(work / "out" / (shot + ".png"));
        ASSERT_TRUE(screen);
        EXPECT_TRUE(stage::test::matchesGoldenScreen(
            screen.get(), std::string("playthrough/") + flow.name + "/" + shot + "_" + size));
    }
}

INSTANTIATE_TEST_SUITE_P(Flows, Playthrough,
                         ::testing::Values(Flow{"home", kTablet, kHomeLog}, Flow{"home", kPhone, kHomeLog},
                                           Flow{"first", kTablet, kFirstLog},
                                           Flow{"first", kPhone, kFirstLog},
                                           Flow{"menus", kTablet, kMenusLog},
                                           Flow{"menus", kPhone, kMenusLog}, Flow{"nail", kTablet, kNailLog},
                                           Flow{"nail", kPhone, kNailLog}, Flow{"hand", kTablet, kHandLog},
                                           Flow{"hand", kPhone, kHandLog}, Flow{"hand", kWide, kHandLog},
                                           Flow{"show", kTablet, kShowLog, true},
                                           Flow{"show", kPhone, kShowLog, true}),
                         [](const ::testing::TestParamInfo<Flow>& param) {
                             std::string size = param.param.surface.size;
                             return std::string(param.param.name) + "_" + size.substr(0, size.find('x')) +
                                    "x" + size.substr(size.find('x') + 1);
                         });

}  // namespace
