/*
 * Drives the desktop's side of the game's requests, which reach it as an action number, a tag and
 * a text whose fields are split by bars. One-way requests go through onSend, which may answer
 * through a callback, and questions go through onAsk, which returns the answer directly. Each
 * fixture test gets its own folder tree, and the functions for dialogs, links and the gate are
 * replaced by recorders, so results are read from recorded calls, from the last-file and last-line
 * getters and from the files written. The plain tests at the end cover splitting and wrapping of
 * dialog text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HostActions.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/image/Image.h"
#include "support/TestEnvironment.h"

namespace varnelle::desktop {
namespace {

namespace fs = std::filesystem;

// Owns the folder tree and the list of recorded answers that the tests compare; both start afresh
// for each test because the framework builds a new fixture each time.
class HostActionsTest : public testing::Test {
protected:
    void SetUp() override {
        // The folder carries the test's name, so tests do not share files, and it is cleared first
        // because an aborted run may have left it behind.
        root_ = fs::path(stage::test::scratchFolder()) /
                ("host-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        folders_.pictures = (root_ / "Pictures").string();
        // The trailing slash belongs to the value: the camera test appends a file name straight to
        // it, and onAsk must return it unchanged. Only the root is created here, so tests can
        // check which folders the host makes itself.
        folders_.temporary = (root_ / "tmp").string() + "/";
        folders_.mail = (root_ / "mail").string();
        folders_.shared = (root_ / "shared").string();
    }
    void TearDown() override {
        // Releases pooled image objects now, so that they do not pile up across tests.
        stage::AutoreleasePool::getInstance()->drain();
        fs::remove_all(root_);
    }

    // Builds a host with the given answer policy and records its answers as "action:tag:value".
    // The callback captures the fixture and not the local object, so it stays valid after the host
    // is returned.
    HostActions make(DialogAnswer answer) {
        HostOptions options;
        options.answer = answer;
        HostActions actions(options, folders_);
        actions.setAnswerFunction([this](int tag, const std::string& value, int action) {
            answers_.push_back(std::to_string(action) + ":" + std::to_string(tag) + ":" + value);
        });
        return actions;
    }

    // Writes a picture of one colour. A failed ASSERT leaves only this helper, not the calling
    // test, which would then go on without the file.
    void writePicture(const fs::path& path, int w, int h, stage::Color4B color) {
        stage::RefPtr<stage::Image> image(stage::Image::create());
        ASSERT_TRUE(image->initWithSize(w, h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image->setPixel(x, y, color);
        // The target may lie in a folder that SetUp names but does not create, such as tmp.
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(image->saveToFile(path.string()));
    }

    fs::path root_;
    HostFolders folders_;
    std::vector<std::string> answers_;
};

// The last argument says whether the game waits for an answer. Action 3 follows the policy, while
// action 7 reports Y even under the "no" policy.
TEST_F(HostActionsTest, DialogsAnswerByPolicyThroughTheCallback) {
    HostActions yes = make(DialogAnswer::kYes);
    yes.onSend(3, 41, "Title|Start over?", true);
    HostActions no = make(DialogAnswer::kNo);
    no.onSend(3, 42, "Start over?", true);
    // Nothing may be recorded for this call, which is why the expected list holds three entries
    // for four sends.
    no.onSend(7, -1, "Saved|Your picture is in the album", false);  // no handler: no answer
    no.onSend(7, 137, "Saved", true);
    EXPECT_EQ(answers_, (std::vector<std::string>{"3:41:Y", "3:42:N", "7:137:Y"}));
    EXPECT_EQ(no.lastLine(), "host action 7 tag 137: Saved");
}

// Covers fixed answers that need no files. The unlisted action 999 gives an empty text, as 36, 57
// and 64 do.
TEST_F(HostActionsTest, AsksAreAnsweredAsADesktopWithoutAdsOrNetwork) {
    HostActions actions = make(DialogAnswer::kYes);
    struct Case {
        int action;
        const char* answer;
    } cases[] = {{33, "Desktop"}, {78, "Desktop"}, {79, "0"}, {36, ""}, {57, ""},
                 {64, ""},        {102, "{0,0}"},  {32, "0"}, {999, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_EQ(actions.onAsk(c.action, ""), c.answer);
    }
    EXPECT_EQ(actions.onAsk(40, ""), folders_.temporary);
    EXPECT_EQ(actions.onAsk(18, ""), "1.0") << "the version name alone, as a phone answers it";
}

TEST_F(HostActionsTest, AwardPageAndOtherLinksOpenWithTheDesktopsOpener) {
    HostActions actions = make(DialogAnswer::kYes);
    std::vector<std::string> opened;
    actions.setOpenFunction([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    actions.onSend(1, -1, "https://example.org/like", false);
    // Action 29 carries a key before the bar and only the part after it is opened, whereas action
    // 1 sends the bare link.
    actions.onSend(29, -1, "5f3a9c1e7b2d4a6f8e0c1b3d|https://example.org/award", false);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/like", "https://example.org/award"}));

    HostOptions headless;
    headless.headless = true;
    HostActions quiet(headless, folders_);
    // An opener is installed here too, so the unchanged count shows that the headless option stops
    // the call and not the lack of an opener.
    quiet.setOpenFunction([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    quiet.onSend(29, -1, "key|https://example.org/award", false);
    EXPECT_EQ(opened.size(), 2u) << "a headless run opens nothing";
    EXPECT_EQ(quiet.lastLine(), "host: link not opened: https://example.org/award");
}

// Kiosk mode has to turn down links, mail and uploads before the gate, the opener or any folder is
// touched, and still tell the player.
TEST_F(HostActionsTest, KioskAnswersLinksAndMailNotAvailable) {
    HostOptions kiosk;
    kiosk.kiosk = true;
    // With kAsk the notice reaches the dialog function below, where it can be recorded.
    kiosk.answer = DialogAnswer::kAsk;
    HostActions actions(kiosk, folders_);
    std::vector<std::string> shown;
    actions.setDialogFunction([&shown](const std::string& title, const std::string& message, bool yesNo) {
        shown.push_back(title + "|" + message + (yesNo ? " (yes/no)" : ""));
        return 0;
    });
    int opened = 0;
    actions.setOpenFunction([&opened](const std::string&) { return ++opened > 0; });
    int gates = 0;
    // This gate passes at once, so a link sent through it would go on to the opener; both counters
    // staying at zero shows that the refusal comes earlier.
    actions.setGateFunction([&gates](std::function<void(bool)> done) {
        ++gates;
        done(true);
    });
    actions.onSend(1, -1, "https://example.org/like", false);
    EXPECT_EQ(actions.lastLine(), "host: not available in kiosk mode: https://example.org/like");
    actions.onSend(29, -1, "key|https://example.org/award", false);
    actions.onSend(2, -1, "a@example.org|Hello|Body|", false);
    actions.onSend(8, -1, "app|" + (root_ / "shot.png").string() + "|", false);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(gates, 0);
    EXPECT_FALSE(fs::exists(folders_.mail));
    EXPECT_FALSE(fs::exists(folders_.shared));
    // Each tap is answered on the screen, not only in the log.
    EXPECT_EQ(shown, std::vector<std::string>(4, HostActions::kNotAvailableText));
}

// File numbers are found by skipping names already taken. With 1 and 3 present, the first run
// writes 2 and then 4; the second run starts from 1 again, finds 1 to 4 taken and writes 5 and 6.
TEST_F(HostActionsTest, MailNeverOverwritesAnEarlierRunsFile) {
    fs::create_directories(folders_.mail);
    std::ofstream(folders_.mail + "/mail-1.eml") << "an earlier run's mail";
    std::ofstream(folders_.mail + "/mail-3.eml") << "another one";
    std::vector<std::string> saved;
    for (int run = 0; run < 2; ++run) {  // each run starts counting afresh
        // A new host per pass stands for a restarted program: it remembers no number, so only the
        // files on disk can prevent a clash.
        HostActions actions = make(DialogAnswer::kYes);
        for (int i = 0; i < 2; ++i) {
            actions.onSend(2, -1, "a@example.org|Hello|Text|", false);
            saved.push_back(fs::path(actions.lastMailFile()).filename().string());
        }
    }
    EXPECT_EQ(saved, (std::vector<std::string>{"mail-2.eml", "mail-4.eml", "mail-5.eml", "mail-6.eml"}));
    std::ifstream first(folders_.mail + "/mail-1.eml");
    std::string text((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "an earlier run's mail");
}

// The upload value is an id, a bar, the picture's path and a closing bar. The picture is kept
// under the first free number, here 2 because shared-1.png exists.
TEST_F(HostActionsTest, ASocialUploadKeepsThePictureAsTheNextFreeSharedFile) {
    const fs::path shot = root_ / "tmp" / "shot.png";
    writePicture(shot, 4, 3, stage::Color4B(10, 200, 30, 255));
    fs::create_directories(folders_.shared);
    std::ofstream(folders_.shared + "/shared-1.png") << "an earlier run's picture";
    HostActions actions = make(DialogAnswer::kYes);
    actions.onSend(8, -1, "app-id|" + shot.string() + "|", false);
    EXPECT_EQ(fs::path(actions.lastSharedFile()).filename(), "shared-2.png");
    stage::RefPtr<stage::Image> kept(stage::Image::create());
    // PNG keeps pixels exactly, so size and colour can be compared without a tolerance.
    ASSERT_TRUE(kept->initWithImageFile(actions.lastSharedFile()));
    EXPECT_EQ(kept->getWidth(), 4);
    EXPECT_EQ(kept->getPixel(1, 1), stage::Color4B(10, 200, 30, 255));
    std::ifstream earlier(folders_.shared + "/shared-1.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), std::istreambuf_iterator<char>()),
              "an earlier run's picture");

    // No picture behind the path: nothing is made.
    actions.onSend(8, -1, "app-id|" + (root_ / "missing.png").string() + "|", false);
    // The getter still names the earlier file, so a failed upload must leave it alone as well as
    // write nothing.
    EXPECT_EQ(fs::path(actions.lastSharedFile()).filename(), "shared-2.png");
    EXPECT_FALSE(fs::exists(folders_.shared + "/shared-3.png"));
}

// The requested name becomes a single folder below Varnelle. In "../../etc" each of the six dots
// and slashes turns into an underscore, so the path cannot climb out of the album.
TEST_F(HostActionsTest, AlbumFolderStaysUnderPicturesWhateverTheGameAsks) {
    HostActions actions = make(DialogAnswer::kYes);
    EXPECT_EQ(actions.onAsk(5, ""), folders_.pictures + "/Varnelle");
    EXPECT_EQ(actions.onAsk(5, "Nails"), folders_.pictures + "/Varnelle/Nails");
    EXPECT_EQ(actions.onAsk(5, "../../etc"), folders_.pictures + "/Varnelle/______etc");
    // Asking for the folder also creates it, so the game can save there straight away.
    EXPECT_TRUE(fs::is_directory(folders_.pictures + "/Varnelle/Nails"));
}

// The mail value is recipient, subject, body and attachment path, in that order; an .eml file is
// written from them.
TEST_F(HostActionsTest, MailIsSavedWithItsAttachment) {
    HostActions actions = make(DialogAnswer::kYes);
    fs::path attachment = root_ / "shot.png";
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
    // host reads them.
    std::ofstream(attachment) << "picture-bytes";
    actions.onSend(2, -1, "friend@example.org|My nails|Look!|" + attachment.string(), false);
    ASSERT_FALSE(actions.lastMailFile().empty());
    std::ifstream mail(actions.lastMailFile());
    std::string text((std::istreambuf_iterator<char>(mail)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("To: friend@example.org"), std::string::npos);
    EXPECT_NE(text.find("Subject: My nails"), std::string::npos);
    EXPECT_NE(text.find("filename=\"shot.png\""), std::string::npos);
    // The 13 bytes make four full groups of three and one left over, hence 20 characters ending in
    // two equals signs.
    EXPECT_NE(text.find("cGljdHVyZS1ieXRlcw=="), std::string::npos);  // base64 of the bytes
}

TEST_F(HostActionsTest, MailBreaksLinesAsMailDoesAndAttachesAPictureAsAnImage) {
    HostActions actions = make(DialogAnswer::kYes);
    fs::path attachment = root_ / "screenshot.jpg";
    std::ofstream(attachment) << "jpeg-bytes";
    actions.onSend(2, -1, "|Hi|one\n\ntwo|" + attachment.string(), false);
    std::ifstream mail(actions.lastMailFile());
    std::string text((std::istreambuf_iterator<char>(mail)), std::istreambuf_iterator<char>());
    // The leading blank line ends the headers, so this checks both where the body starts and that
    // each line feed became a CR LF pair, the empty line included.
    EXPECT_NE(text.find("\r\n\r\none\r\n\r\ntwo\r\n"), std::string::npos);
    EXPECT_EQ(text.find("one\n\n"), std::string::npos);
    // The MIME type follows the attachment's extension; the bytes are not a real JPEG.
    EXPECT_NE(text.find("Content-Type: image/jpeg; name=\"screenshot.jpg\""), std::string::npos);
}

TEST_F(HostActionsTest, TemporaryFolderExistsOnceTheGameAsksForIt) {
    HostActions actions = make(DialogAnswer::kYes);
    EXPECT_FALSE(fs::exists(folders_.temporary));
    EXPECT_EQ(actions.onAsk(40, ""), folders_.temporary);
    EXPECT_TRUE(fs::is_directory(folders_.temporary));
}

// The result takes the frame's size, 10x10, and not the photo's 40x20. Opaque frame pixels cover
// the photo, so x = 1 is red, while the transparent half lets it through, so x = 8 is blue.
TEST_F(HostActionsTest, CameraComposesThePhotoFrameOverThePicture) {
    HostActions actions = make(DialogAnswer::kYes);
    fs::path photo = root_ / "photo.png";
    writePicture(photo, 40, 20, stage::Color4B(0, 0, 255, 255));
    // A frame whose left half is opaque red and right half transparent.
    stage::RefPtr<stage::Image> frame(stage::Image::create());
    ASSERT_TRUE(frame->initWithSize(10, 10));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            frame->setPixel(x, y, x < 5 ? stage::Color4B(255, 0, 0, 255) : stage::Color4B(0, 0, 0, 0));
    fs::create_directories(folders_.temporary);
    // The first field of the next request is just "frame", not a path, and the host then uses this
    // file from the temporary folder.
    ASSERT_TRUE(frame->saveToFile(folders_.temporary + "photo_frame.png"));
    actions.setSamplePhoto(photo.string());

    actions.onSend(30, 77, "frame|1|0|1|0|1|", true);
    ASSERT_EQ(answers_.size(), 1u);
    // The answer's value is the path of the composed picture, which is how the game finds it.
    EXPECT_EQ(answers_[0], "30:77:" + actions.lastCameraFile());
    stage::RefPtr<stage::Image> result(stage::Image::create());
    ASSERT_TRUE(result->initWithImageFile(actions.lastCameraFile()));
    EXPECT_EQ(result->getWidth(), 10);
    EXPECT_EQ(result->getPixel(1, 5), stage::Color4B(255, 0, 0, 255));
    EXPECT_EQ(result->getPixel(8, 5), stage::Color4B(0, 0, 255, 255));
    // A frame the game names by its path is the one used.
    fs::path named = root_ / "named_frame.png";
    // Its pixels are not set because only the size matters: a width of 6 instead of 10 tells which
    // frame was used.
    stage::RefPtr<stage::Image> small(stage::Image::create());
    ASSERT_TRUE(small->initWithSize(6, 4));
    ASSERT_TRUE(small->saveToFile(named.string()));
    actions.onSend(30, 78, named.string() + "|0|1|1|0|0|camera", true);
    ASSERT_EQ(answers_.size(), 2u);
    stage::RefPtr<stage::Image> namedResult(stage::Image::create());
    // Cuts the "30:78:" prefix off the recorded answer to get the path.
    ASSERT_TRUE(namedResult->initWithImageFile(answers_[1].substr(std::string("30:78:").size())));
    EXPECT_EQ(namedResult->getWidth(), 6);
}

// Later bars stay in the message. Without a bar the whole text is the message and the title is
// emptied, which shows here because it still held "Saved" from the call before.
TEST(DialogText, SplitsTitleAtTheFirstBar) {
    std::string title, message;
    splitDialogText("Saved|It is in|the album", title, message);
    EXPECT_EQ(title, "Saved");
    EXPECT_EQ(message, "It is in|the album");
    splitDialogText("Only a message", title, message);
    EXPECT_EQ(title, "");
    EXPECT_EQ(message, "Only a message");
}

// Words are added to a line while it stays within 14 characters: "Tap a nail to" has 13, and "
// zoom" would make 18. A longer word gets a line to itself and is not cut, repeated spaces shrink
// to one, and line breaks in the text survive, blank lines included.
TEST(DialogText, WrapsBetweenWordsAndKeepsItsOwnBreaks) {
    struct Case {
        const char* text;
        const char* wrapped;
    };
    const Case cases[] = {
        {"Tap a nail to zoom in, then design it", "Tap a nail to\nzoom in, then\ndesign it"},
        {"short", "short"},
        {"exactly fourteen", "exactly\nfourteen"},
        {"a verylongwordindeed here", "a\nverylongwordindeed\nhere"},
        {"Look!\n\nIt is  here", "Look!\n\nIt is here"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(wrapDialogText(c.text, 14), c.wrapped) << c.text;
}

}  // namespace
}  // namespace varnelle::desktop
