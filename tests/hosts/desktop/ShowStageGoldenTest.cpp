// The real program, headless, playing hosts/desktop/show.script at a tablet
// and a phone surface size: a snapshot saved to the album and mailed, then
// the show stage's photo frame and the camera's picture of it. The files the
// desktop host writes are opened as a person would (the pictures decode at
// the sizes the game made them, the mail parses with its picture attached),
// and the key screens are compared, at a quarter of their size, with their
// committed references.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostProgram.h"
#include "ScriptSurface.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/image/Image.h"
#include "stage/services/Base64.h"
#include "support/GoldenImage.h"
#include "support/TestPictures.h"

namespace {

namespace fs = std::filesystem;
using varnelle::desktop::test::Surface;

const char* const kShots[] = {"show_snapshot", "show_frames", "show_camera"};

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

class ShowStageGolden : public ::testing::TestWithParam<Surface> {};

TEST_P(ShowStageGolden, SnapshotAlbumMailAndPhotoFrameEndInFilesAPersonCanOpen) {
    const Surface& surface = GetParam();
    const std::string size = surface.size;
    const bool tablet = size == "768x1024";
    fs::path work = fs::path(stage::test::scratchFolder()) / ("show-" + size);
    varnelle::desktop::test::prepareProgramEnvironment(work);

    std::ifstream source(fs::path(VARNELLE_TEST_DATA_DIR) / "../hosts/desktop/show.script");
    ASSERT_TRUE(source.good());
    std::string text((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    fs::path scriptPath = work / "show.script";
    std::ofstream(scriptPath) << varnelle::desktop::test::scriptFor(text, surface);

    // The camera's photo: a plain colour, so that the frame's window shows it.
    fs::path photo = work / "photo.png";
    {
        stage::RefPtr<stage::Image> image(stage::Image::create());
        ASSERT_TRUE(image->initWithSize(60, 80));
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 60; ++x) image->setPixel(x, y, stage::Color4B(90, 170, 230, 255));
        ASSERT_TRUE(image->saveToFile(photo.string()));
    }

    std::string log = (work / "show.log").string();
    int status = varnelle::desktop::test::runProgram(
        {VARNELLE_DESKTOP_PROGRAM, "--headless", "--no-parental-gate", "--size", size, "--script",
         scriptPath.string(), "--out", (work / "out").string(), "--photo", photo.string()},
        log);
    const std::string logText = varnelle::desktop::test::readText(log);
    ASSERT_EQ(status, 0) << logText;

    // The snapshot is a capture of the whole surface in its pixels.
    const int width = tablet ? 768 : 1080;
    const int height = tablet ? 1024 : 1920;
    const fs::path album = work / "home/Pictures/Varnelle/Varnelle";
    const std::vector<fs::path> saved = filesIn(album);
    ASSERT_EQ(saved.size(), 1u) << logText;  // whole: no temporary file beside it
    const std::string name = saved[0].filename().string();
    // "Varnelle", fourteen digits of the local time, ".jpg".
    EXPECT_TRUE(name.size() == 26 && name.rfind("Varnelle", 0) == 0 && name.substr(22) == ".jpg" &&
                name.find_first_not_of("0123456789", 8) == 22)
        << name;
    stage::RefPtr<stage::Image> albumPicture = picture(saved[0]);
    ASSERT_TRUE(albumPicture);
    EXPECT_EQ(albumPicture->getWidth(), width);
    EXPECT_EQ(albumPicture->getHeight(), height);

    // The mail: headers, a text part and the snapshot attached as a JPEG.
    const fs::path mail = work / "cache/varnelle/mail/mail-1.eml";
    const std::string message = varnelle::desktop::test::readText(mail.string());
    ASSERT_FALSE(message.empty()) << logText;
    EXPECT_NE(message.find("Subject: Varnelle!\r\n"), std::string::npos);
    EXPECT_NE(message.find("Look at the best app for you!\r\n\r\nIt's the funnest game for Girls.\r\n"),
              std::string::npos);
    const std::string boundaryKey = "boundary=\"";
    const size_t boundaryAt = message.find(boundaryKey);
    ASSERT_NE(boundaryAt, std::string::npos);
    const size_t from = boundaryAt + boundaryKey.size();
    const std::string marker = "--" + message.substr(from, message.find('"', from) - from);
    const size_t part = message.find("Content-Type: image/jpeg; name=\"screenshot.jpg\"");
    ASSERT_NE(part, std::string::npos);
    const size_t body = message.find("\r\n\r\n", part);
    const size_t end = message.find(marker, body);
    ASSERT_NE(end, std::string::npos);
    EXPECT_NE(message.find(marker + "--", end), std::string::npos);
    std::string encoded;
    for (char c : message.substr(body + 4, end - body - 4)) {
        if (c != '\r' && c != '\n') encoded += c;
    }
    stage::ByteVector bytes;
    ASSERT_TRUE(stage::Base64::decode(encoded, bytes));
    fs::path attachment = work / "attachment.jpg";
    std::ofstream(attachment, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    stage::RefPtr<stage::Image> attached = picture(attachment);
    ASSERT_TRUE(attached);
    EXPECT_EQ(attached->getWidth(), width);
    EXPECT_EQ(attached->getHeight(), height);

    // The photo frame in design units, and the camera's picture over --photo.
    const fs::path temporary = work / "cache/varnelle/tmp";
    stage::RefPtr<stage::Image> frame = picture(temporary / "photo_frame.png");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getWidth(), 768);
    EXPECT_EQ(frame->getHeight(), 1024);
    stage::RefPtr<stage::Image> camera = picture(temporary / "camera-1.png");
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->getWidth(), 768);
    EXPECT_EQ(camera->getHeight(), 1024);
    EXPECT_EQ(camera->getPixel(384, 200), stage::Color4B(90, 170, 230, 255));  // the photo in the window
    EXPECT_NE(logText.find("host action 30 tag 112: " + (temporary / "photo_frame.png").string() +
                           "|0|1|1|0|0|camera"),
              std::string::npos);

    for (const char* shot : kShots) {
        SCOPED_TRACE(shot);
        stage::RefPtr<stage::Image> screen = picture(work / "out" / (std::string(shot) + ".png"));
        ASSERT_TRUE(screen);
        EXPECT_TRUE(stage::test::matchesGoldenScreen(screen.get(), std::string("show/") + shot + "_" + size));
    }
    stage::AutoreleasePool::getInstance()->drain();
}

INSTANTIATE_TEST_SUITE_P(SurfaceSizes, ShowStageGolden,
                         ::testing::Values(Surface{"768x1024", 1.0f, 0}, Surface{"1080x1920", 0.75f, 96}),
                         [](const ::testing::TestParamInfo<Surface>& param) {
                             std::string name = param.param.size;
                             return "Size" + name.substr(0, name.find('x'));
                         });

}  // namespace
