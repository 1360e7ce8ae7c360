/*
 * Exercises taking, holding and saving screenshots through RVUtils, from the first capture to the
 * file on disk and the messages sent to the host. A capture puts a texture and, for drawn
 * pictures, an image into state that the later save calls read, so the tests capture first and
 * save afterwards. The plain fixture checks what is held, cached and written without a GL context.
 * The album fixture adds a fixed clock, time zone and folder, and follows a save through the
 * background writer to its announcement. The pixel fixture draws real scenes off screen and
 * compares single pixels with hand-computed positions.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "framework/utils/RVScreenshotWriter.h"
#include "src/framework/utils/BridgeTestFixture.h"
#include "stage/base/RefPtr.h"
#include "stage/core/GLView.h"
#include "stage/core/LayerColor.h"
#include "stage/core/Scene.h"
#include "stage/image/Image.h"
#include "stage/nodes/RenderTexture.h"
#include "stage/render/GLRenderer.h"
#include "stage/render/Renderer.h"
#include "stage/render/Texture2D.h"
#include "support/GLTestContext.h"
#include "support/Matchers.h"
#include "support/PixelMatchers.h"

namespace varnelle::test {
namespace {

using stage::Color4B;
using stage::test::pixelNear;

const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
// Transparent black, which is what a capture holds wherever the scene drew nothing.
const Color4B kClear(0, 0, 0, 0);

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, which
// isJpeg() then refuses.
std::string readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Looks for the two bytes FF D8 that open every JPEG stream. The casts matter where char is
// signed: there the byte FF reads as -1 and would never equal 0xFF. The size test comes first so
// that both indexes exist.
bool isJpeg(const std::string& bytes) {
    return bytes.size() > 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8;
}

/// Writes a small picture in the given format; returns its path.
std::string writePicture(const std::string& path, const Color4B& color) {
    stage::RefPtr<stage::Image> image(stage::Image::create());
    // One flat colour over 8 x 8 pixels has no edges to blur, so a pixel from the middle keeps its
    // colour closely even after JPEG compression.
    image->initWithSize(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) image->setPixel(x, y, color);
    }
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot be
    // used in a function that returns a string.
    EXPECT_TRUE(image->saveToFile(path));
    return path;
}

/// Records whether the capture flag was set while it was drawn.
class FlagProbe : public stage::Node {
public:
    // The autorelease pool drops the probe when it drains, so the caller must add it to a parent
    // before then.
    static FlagProbe* create() {
        auto* probe = new FlagProbe();
        probe->autorelease();
        return probe;
    }
    void draw(stage::Renderer* renderer, const stage::AffineTransform& transform) override {
        // The flag is copied here because it is already cleared again by the time captureScreen()
        // returns to the test.
        seenDuringDraw = RVUtils::s_isCaptureScreen;
        stage::Node::draw(renderer, transform);
    }
    // Starts false, so a probe that was not drawn at all also fails the test.
    bool seenDuringDraw = false;
};

// ---- Without a GL context: what is held, cached and saved ------------------------

class RVUtilsCapture : public BridgeTest {
protected:
    stage::TextureCache* cache() const { return stage::TextureCache::getInstance(); }
};

// A scene capture is cached under one fixed key. The second capture has to take over that key and
// drop the reference to the first texture, otherwise textures would pile up with each screenshot.
TEST_F(RVUtilsCapture, EachCaptureReplacesTheLastAndItsCacheEntry) {
    stage::Scene* scene = stage::Scene::create();
    stage::Texture2D* first = RVUtils::captureScreen(scene, stage::Rect(0, 0, 10, 20), false);
    ASSERT_NE(first, nullptr);
    // Keeps the first texture alive past the second capture. Without it the object could be freed
    // and its address used again, and comparing the two pointers would prove nothing.
    first->retain();
    EXPECT_EQ(cache()->textureForKey("_K_RV_SC"), first);
    EXPECT_EQ(first->getPixelsWide(), 10);
    EXPECT_EQ(first->getPixelsHigh(), 20);

    stage::Texture2D* second = RVUtils::captureScreen(scene, stage::Rect(0, 0, 4, 4), false);
    EXPECT_NE(second, first);
    EXPECT_EQ(cache()->textureForKey("_K_RV_SC"), second);
    // Pending autoreleases still count as references, so they must be gone before the count is
    // read.
    stage::AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(first->getReferenceCount(), 1u);  // only this test holds the first now
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    EXPECT_EQ(RVUtils::getLastScreenShotTexture(), second);
    ASSERT_NE(RVUtils::getLastScreenShotImage(), nullptr);
    // The held image follows the newest capture too: 4 wide, not the 10 of the first.
    EXPECT_EQ(RVUtils::getLastScreenShotImage()->getWidth(), 4);
    // Balances the retain() above.
    first->release();
}

// A picture file becomes the screenshot as a texture only. The image from an earlier scene capture
// must go, or a later save would write the old picture instead of the file.
TEST_F(RVUtilsCapture, AFileScreenshotClearsTheImageAndReleaseEmptiesTheCache) {
    std::string path = writePicture(testFolder() + "/picked.png", kGreen);
    // Gives the file capture something to replace: an image and an entry under the scene key.
    RVUtils::captureScreen(stage::Scene::create(), stage::Rect(0, 0, 4, 4), false);
    stage::Texture2D* fromFile = RVUtils::captureScreenFromFile(path.c_str());
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(RVUtils::getLastScreenShotImage(), nullptr);
    // The scene key is empty, yet the cache count below is 1, so the file's texture sits under a
    // different key.
    EXPECT_EQ(cache()->textureForKey("_K_RV_SC"), nullptr);
    EXPECT_EQ(RVUtils::getLastScreenShotTexture(), fromFile);
    EXPECT_EQ(cache()->getTextureCount(), 1u);

    RVUtils::releaseLastScreenShot();
    EXPECT_EQ(cache()->getTextureCount(), 0u);
    EXPECT_EQ(RVUtils::getLastScreenShotTexture(), nullptr);
    // With nothing held, a save reports false instead of writing an empty file.
    EXPECT_FALSE(RVUtils::saveLastScreenShot((testFolder() + "/out.png").c_str(), false, false));
}

TEST_F(RVUtilsCapture, FailedCapturesKeepThePreviousScreenshot) {
    stage::Texture2D* kept = RVUtils::captureScreen(stage::Scene::create(), stage::Rect(0, 0, 4, 4), false);
    // Three refusals: no node, an area of zero height and no render texture. Each returns null
    // before the held screenshot is touched, so the pointer from the first capture is still
    // current at the end.
    EXPECT_EQ(RVUtils::captureScreen(nullptr, false), nullptr);
    EXPECT_EQ(RVUtils::captureScreen(stage::Scene::create(), stage::Rect(0, 0, 4, 0), false), nullptr);
    EXPECT_EQ(RVUtils::captureScreenFromRender(nullptr), nullptr);
    EXPECT_EQ(RVUtils::getLastScreenShotTexture(), kept);
}

TEST_F(RVUtilsCapture, FileScreenshotsAreConvertedOnlyFromPngToJpeg) {
    struct Case {
        const char* source;
        // Passed to the save as its format flag; the target's extension is chosen to fit the bytes
        // expected.
        bool jpeg;
        const char* target;
        bool copied;  // byte for byte
    };
    // Only the first row re-encodes. A JPEG source is copied even when the flag asks for no JPEG,
    // as the last row shows: the flag can turn a PNG into a JPEG but not the reverse.
    const Case cases[] = {
        {"shot.png", true, "out1.jpg", false},
        {"shot.png", false, "out2.png", true},
        {"shot.jpg", true, "out3.jpg", true},
        {"shot.jpg", false, "out4.jpg", true},
    };
    writePicture(testFolder() + "/shot.png", Color4B(10, 200, 30, 255));
    writePicture(testFolder() + "/shot.jpg", Color4B(10, 200, 30, 255));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.target);
        std::string source = testFolder() + "/" + c.source;
        std::string target = testFolder() + "/" + c.target;
        // Each round picks its own source, since the save works on whatever was captured last.
        RVUtils::captureScreenFromFile(source.c_str());
        ASSERT_TRUE(RVUtils::saveLastScreenShot(target.c_str(), c.jpeg, false));
        std::string written = readBytes(target);
        if (c.copied) {
            EXPECT_EQ(written, readBytes(source));
        } else {
            EXPECT_TRUE(isJpeg(written));
            stage::RefPtr<stage::Image> back(stage::Image::create());
            ASSERT_TRUE(back->initWithImageFile(target));
            // JPEG is lossy, so each channel may be off by up to 6.
            EXPECT_TRUE(pixelNear(back->getPixel(4, 4), Color4B(10, 200, 30, 255), 6));
        }
    }
}

// The source is deleted between capture and save. Both saves fail because the file is read when
// saving, not when capturing, and this covers the plain copy as well as the conversion to JPEG.
// Neither may leave a partly written target behind.
TEST_F(RVUtilsCapture, AFileThatCannotBeReadLeavesNoFileAndReportsFailure) {
    std::string source = testFolder() + "/gone.png";
    writePicture(source, kRed);
    RVUtils::captureScreenFromFile(source.c_str());
    std::filesystem::remove(source);
    std::string target = testFolder() + "/copy.png";
    EXPECT_FALSE(RVUtils::saveLastScreenShot(target.c_str(), false, false));
    EXPECT_FALSE(RVUtils::saveLastScreenShot((testFolder() + "/copy.jpg").c_str(), true, false));
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_FALSE(std::filesystem::exists(testFolder() + "/copy.jpg"));
}

TEST_F(RVUtilsCapture, TemporaryFormOverwritesOneFileInTheHostsFolder) {
    std::filesystem::create_directories(testFolder() + "/tmp");
    // The host's reply to action 40 is the folder for the temporary file. It ends in a slash
    // because the file name is appended to it directly.
    answers[40] = testFolder() + "/tmp/";
    EXPECT_EQ(RVUtils::saveLastScreenShot(true, false), "");  // nothing held

    RVUtils::captureScreen(stage::Scene::create(), stage::Rect(0, 0, 6, 6), false);
    std::string jpegPath = RVUtils::saveLastScreenShot(true, false);
    EXPECT_EQ(jpegPath, testFolder() + "/tmp/screenshot.jpg");
    EXPECT_TRUE(isJpeg(readBytes(jpegPath)));
    EXPECT_EQ(RVUtils::saveLastScreenShot(false, true), testFolder() + "/tmp/screenshot.png");
    // Saving as JPEG again gives the same path as the first time, so repeated saves do not collect
    // files.
    EXPECT_EQ(RVUtils::saveLastScreenShot(true, false), jpegPath);

    answers[40] = "";  // no folder: nothing is written wherever the process runs
    EXPECT_EQ(RVUtils::saveLastScreenShot(true, false), "");
}

// Makes album file names predictable. They contain the local time, so the clock and the time zone
// are both fixed, and the host's reply to action 5 is a folder inside the test's own folder.
class RVUtilsAlbum : public RVUtilsCapture {
protected:
    void SetUp() override {
        RVUtilsCapture::SetUp();
        const char* tz = std::getenv("TZ");
        // Remembers whether the variable was set at all, because unset and empty are different
        // states and TearDown() has to bring back the right one. The value is copied as well,
        // since setenv() may invalidate the pointer from getenv().
        hadTz_ = tz != nullptr;
        if (tz) savedTz_ = tz;
        setenv("TZ", "UTC", 1);
        // Makes the C library read the changed variable before any local time is computed.
        tzset();
        clock_.setMicros(1772694489LL * 1000000LL);  // 2026-03-05 07:08:09 UTC
        albumFolder_ = testFolder() + "/Pictures";
        std::filesystem::create_directories(albumFolder_);
        answers[5] = albumFolder_;
    }
    void TearDown() override {
        if (hadTz_) {
            setenv("TZ", savedTz_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // The zone is per process, so the restored value must take effect before other tests ask
        // for local time.
        tzset();
        RVUtilsCapture::TearDown();
    }
    std::string albumFolder_;

private:
    bool hadTz_ = false;
    std::string savedTz_;
};

// Follows one successful save from end to end. The host is asked for the folder once, with the
// prefix as argument; the name is prefix, then 14 digits of date and time, then the extension.
// Code 17 then carries the finished path, and code 7 carries the text for the player.
TEST_F(RVUtilsAlbum, SavesUnderPrefixAndTimeStampThenAnnouncesIt) {
    RVUtils::captureScreen(stage::Scene::create(), stage::Rect(0, 0, 6, 6), false);
    RVUtils::saveLastScreenShotToSystemAlbum("Varnelle", true, false);
    RVScreenshotWriter::getInstance()->finishAll();  // written off the frame, reported here

    const std::string expected = albumFolder_ + "/Varnelle20260305070809.jpg";
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].action, 5);
    EXPECT_EQ(asked[0].argument, "Varnelle");
    EXPECT_TRUE(isJpeg(readBytes(expected)));
    ASSERT_EQ(sentWithCode(17).size(), 1u);
    EXPECT_EQ(sentWithCode(17)[0].argument, expected);
    ASSERT_EQ(sentWithCode(7).size(), 1u);
    EXPECT_EQ(sentWithCode(7)[0].argument,
              "Success!|The picture that created has been added into your Photos Album!");

    // One second later the stamp ends in 10 instead of 09. A null prefix leaves only the stamp,
    // and a false format flag gives a PNG.
    clock_.advanceMillis(1000);
    RVUtils::saveLastScreenShotToSystemAlbum(nullptr, false, true);
    RVScreenshotWriter::getInstance()->finishAll();
    EXPECT_TRUE(std::filesystem::exists(albumFolder_ + "/20260305070810.png"));
}

TEST_F(RVUtilsAlbum, AWrittenPictureIsAnnouncedInTheNextFrameOnTheMainThread) {
    RVUtils::captureScreen(stage::Scene::create(), stage::Rect(0, 0, 6, 6), false);
    RVUtils::saveLastScreenShotToSystemAlbum("Varnelle", false, false);
    // Blocks until the worker has written the file but sends no messages, which separates
    // "written" from "announced". finishAll() would do both and hide the difference.
    RVScreenshotWriter::getInstance()->waitUntilWritten();
    EXPECT_TRUE(std::filesystem::exists(albumFolder_ + "/Varnelle20260305070809.png"));
    EXPECT_TRUE(sentWithCode(17).empty());  // not from the worker
    // A picture that is written but not yet announced still counts as pending.
    EXPECT_EQ(RVScreenshotWriter::getInstance()->getPendingCount(), 1u);
    // One frame is enough to deliver the result on the main thread.
    stepFrames(1);
    EXPECT_EQ(sentWithCode(17).size(), 1u);
    EXPECT_EQ(sentWithCode(7).size(), 1u);
    EXPECT_EQ(RVScreenshotWriter::getInstance()->getPendingCount(), 0u);
}

constexpr const char* kAlbumFailed =
    "Oops!|The picture could not be added into your Photos Album. Please try again!";

// Three saves fail at three different stages: no screenshot, no folder from the host, and a write
// error on the worker. Each sends the same failure text exactly once and none sends a path under
// code 17.
TEST_F(RVUtilsAlbum, APictureNotSavedIsNotAnnouncedAndThePlayerIsTold) {
    RVUtils::saveLastScreenShotToSystemAlbum("Varnelle", true, false);  // nothing held
    RVUtils::captureScreen(stage::Scene::create(), stage::Rect(0, 0, 6, 6), false);
    answers[5] = "";  // the host could not make its folder
    RVUtils::saveLastScreenShotToSystemAlbum("Varnelle", true, false);
    answers[5] = albumFolder_ + "/gone";  // a folder that does not exist: the worker's write fails
    RVUtils::saveLastScreenShotToSystemAlbum("Varnelle", true, false);
    // The third failure is only known once the worker has tried to write, so its message has to be
    // collected here before counting.
    RVScreenshotWriter::getInstance()->finishAll();
    EXPECT_TRUE(sentWithCode(17).empty());
    ASSERT_EQ(sentWithCode(7).size(), 3u);
    for (const SentAction& message : sentWithCode(7)) EXPECT_EQ(message.argument, kAlbumFailed);
    EXPECT_TRUE(std::filesystem::is_empty(albumFolder_));
}

TEST_F(RVUtilsAlbum, ADiskFullAtAnyStepOfTheSaveLeavesNothingAndTellsThePlayer) {
    // Every file operation of the save fails in turn and all after it (the
    // disk stays full), for a rendered picture (encoded and written on the
    // worker) and for a picture file (copied).
    stage::FileUtils* files = stage::FileUtils::getInstance();
    // Lies beside the album folder, not in it, so emptying that folder in each round does not
    // delete the source.
    const std::string photo = writePicture(testFolder() + "/photo.jpg", kBlue);
    const struct {
        const char* name;
        std::function<void()> hold;
    } cases[] = {
        {"rendered", [] { RVUtils::captureScreen(stage::Scene::create(), stage::Rect(0, 0, 6, 6), false); }},
        {"file", [&photo] { RVUtils::captureScreenFromFile(photo.c_str()); }},
    };
    for (const auto& c : cases) {
        // Moves the failure one operation further each round until a round meets no fault. If a
        // save needs 5 operations, rounds 1 to 5 fail and round 6 succeeds and ends the loop, so
        // the number of operations need not be known here.
        for (int failAt = 1;; ++failAt) {
            SCOPED_TRACE(std::string(c.name) + ", operation " + std::to_string(failAt));
            // Stops the loop if the save keeps failing however late the fault is placed.
            ASSERT_LT(failAt, 30) << "the save never got through";
            // Starts each round with an empty folder and no messages, so that leftovers and counts
            // belong to this round alone.
            std::filesystem::remove_all(albumFolder_);
            std::filesystem::create_directories(albumFolder_);
            sent.clear();
            // The picture is captured before the fault plan is set, so that the operation numbers
            // count from the start of the save.
            c.hold();
            files->setFaultPlanForTests({failAt, true, ENOSPC, false});
            RVUtils::saveLastScreenShotToSystemAlbum("Varnelle", true, false);
            RVScreenshotWriter::getInstance()->finishAll();
            // Asked while the plan is still in place. The empty plan set next lets the following
            // round capture its picture undisturbed.
            const bool failed = files->hasInjectedFaultForTests();
            files->setFaultPlanForTests({});
            ASSERT_EQ(sentWithCode(7).size(), 1u);
            // Requiring failAt above 3 means that at least three operations were made to fail, so
            // the loop cannot pass by never reaching the save's file work.
            if (!failed) {
                // Past the last operation: the save went through.
                EXPECT_GT(failAt, 3);
                EXPECT_EQ(sentWithCode(17).size(), 1u);
                EXPECT_TRUE(std::filesystem::exists(albumFolder_ + "/Varnelle20260305070809.jpg"));
                break;
            }
            EXPECT_EQ(sentWithCode(7)[0].argument, kAlbumFailed);
            EXPECT_TRUE(sentWithCode(17).empty());
            EXPECT_TRUE(std::filesystem::is_empty(albumFolder_)) << "a picture or a temporary file stayed";
        }
    }
}

// ---- Headless GL: what the capture draws ------------------------------------------

class RVUtilsCapturePixels : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        // A skip in SetUp() leaves out the test body, but TearDown() still runs, so close() is
        // then called on a window that was not opened.
        if (!stage::test::ensureHeadlessGL()) {
            GTEST_SKIP() << "no EGL display with a GLES2 context can be made here";
        }
        window_.open();
    }
    void TearDown() override {
        // The last screenshot and the caches go while the renderer exists.
        BridgeTest::TearDown();
        window_.close();
    }
    /// A 1536 x 2048 pixel frame showing the 768 x 1024 design: scale 2.
    void useRetinaFrame() {
        stage::Director* director = stage::Director::getInstance();
        director->reset(stage::Size(1536, 2048));  // also detaches the current renderer
        // Both axes give the same factor, 1536 / 768 and 2048 / 1024, so the no-border policy has
        // nothing to crop.
        director->getOpenGLView()->setDesignResolutionSize(768, 1024, stage::ResolutionPolicy::kNoBorder);
        // Has to come after the reset, which would otherwise leave no current renderer.
        stage::Renderer::setCurrent(window_.renderer());
    }
    /// Red (0,0)-(100,100), green (100,0)-(200,100), blue (0,100)-(200,200).
    static stage::Scene* quadrantScene() {
        // Scene coordinates start at the bottom left, while picture rows count from the top. Blue
        // is therefore the upper half in a captured picture.
        stage::Scene* scene = stage::Scene::create();
        auto add = [scene](const Color4B& color, float x, float y, float w, float h) {
            stage::LayerColor* layer = stage::LayerColor::create(color, w, h);
            layer->setPosition(x, y);
            scene->addChild(layer);
        };
        add(kRed, 0, 0, 100, 100);
        add(kGreen, 100, 0, 100, 100);
        add(kBlue, 0, 100, 200, 100);
        return scene;
    }

private:
    stage::test::OffscreenWindow window_;
};

// The area runs from 50 to 150 on both axes. The red and green border at x = 100 lands on column
// 100 - 50 = 50, and the blue border at y = 100 lands on row 150 - 100 = 50 from the top. So
// (49,50) is red, (50,50) green and (0,0) blue. In device pixels everything doubles: the borders
// are at 100 and the side is 200.
TEST_F(RVUtilsCapturePixels, AnAreaLandsOnThePictureInPointsOrDevicePixels) {
    struct Probe {
        int x;
        int y;  // rows from the top
        Color4B color;
    };
    struct Case {
        const char* name;
        bool retina;
        // Width and height of the square picture expected.
        int side;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"points",
         false,
         100,
         {{0, 0, kBlue}, {99, 49, kBlue}, {49, 50, kRed}, {50, 50, kGreen}, {0, 99, kRed}, {99, 99, kGreen}}},
        {"device pixels",
         true,
         200,
         {{0, 0, kBlue},
          {199, 99, kBlue},
          {99, 100, kRed},
          {100, 100, kGreen},
          {0, 199, kRed},
          {199, 199, kGreen}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.retina) useRetinaFrame();
        stage::Scene* scene = quadrantScene();
        scene->setScale(1.0f);
        // Read before the capture, to compare with the anchor afterwards.
        const stage::Point anchor = scene->getAnchorPoint();
        ASSERT_NE(RVUtils::captureScreen(scene, stage::Rect(50, 50, 100, 100), c.retina), nullptr);
        stage::Image* image = RVUtils::getLastScreenShotImage();
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->getWidth(), c.side);
        ASSERT_EQ(image->getHeight(), c.side);
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(testing::Message() << "(" << p.x << "," << p.y << ")");
            // No tolerance: the colours are flat and the borders fall on whole pixels, so nothing
            // is blended.
            EXPECT_TRUE(pixelNear(image->getPixel(p.x, p.y), p.color, 0));
        }
        // The node is left as it was found.
        EXPECT_THAT(scene->getPosition(), stage::test::PointNear(stage::Point(0, 0), 1e-6f));
        EXPECT_THAT(scene->getAnchorPoint(), stage::test::PointNear(anchor, 1e-6f));
        EXPECT_FLOAT_EQ(scene->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(scene->getScaleY(), 1.0f);
    }
}

// Without an area the picture covers the visible rectangle: 768 x 1024 in points, or twice that in
// device pixels.
TEST_F(RVUtilsCapturePixels, AnEmptyAreaIsTheVisibleRectangle) {
    useRetinaFrame();
    ASSERT_NE(RVUtils::captureScreen(quadrantScene(), true), nullptr);
    stage::Image* image = RVUtils::getLastScreenShotImage();
    ASSERT_EQ(image->getWidth(), 1536);
    ASSERT_EQ(image->getHeight(), 2048);
    // The scene's bottom edge is row 2047. At scale 2 red fills columns 0 to 199 and green starts
    // at 200. Blue starts 200 rows above the bottom, which is row 2047 - 200 = 1847, written here
    // as 2048 - 201. Column 400 is the first one past the layers.
    EXPECT_TRUE(pixelNear(image->getPixel(0, 2047), kRed, 0));
    EXPECT_TRUE(pixelNear(image->getPixel(199, 2047), kRed, 0));
    EXPECT_TRUE(pixelNear(image->getPixel(200, 2047), kGreen, 0));
    EXPECT_TRUE(pixelNear(image->getPixel(0, 2048 - 201), kBlue, 0));
    EXPECT_TRUE(pixelNear(image->getPixel(400, 1000), kClear, 0));

    ASSERT_NE(RVUtils::captureScreen(quadrantScene(), false), nullptr);
    EXPECT_EQ(RVUtils::getLastScreenShotImage()->getWidth(), 768);
    EXPECT_EQ(RVUtils::getLastScreenShotImage()->getHeight(), 1024);
}

TEST_F(RVUtilsCapturePixels, TheCaptureFlagIsSetOnlyWhileTheNodeDraws) {
    stage::Scene* scene = quadrantScene();
    FlagProbe* probe = FlagProbe::create();
    scene->addChild(probe);
    RVUtils::captureScreen(scene, stage::Rect(0, 0, 10, 10), false);
    EXPECT_TRUE(probe->seenDuringDraw);
    EXPECT_FALSE(RVUtils::s_isCaptureScreen);
}

// Half-transparent red is held as (128, 0, 0, 128), because 255 * 128 / 255 = 128. Unblending
// divides by alpha again and gives back 255 for the file.
TEST_F(RVUtilsCapturePixels, UnblendingWritesStraightAlphaAndKeepsTheHeldImagePremultiplied) {
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(stage::LayerColor::create(Color4B(255, 0, 0, 128), 20, 20));
    RVUtils::captureScreen(scene, stage::Rect(0, 0, 20, 20), false);
    const Color4B premultiplied(128, 0, 0, 128);
    ASSERT_TRUE(pixelNear(RVUtils::getLastScreenShotImage()->getPixel(5, 5), premultiplied, 1));

    struct Case {
        bool unblend;
        Color4B expected;
    };
    // The order matters: the unblended save runs first, so if it changed the held image in place,
    // the second save would write straight values and fail.
    const Case cases[] = {{true, Color4B(255, 0, 0, 128)}, {false, premultiplied}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unblend);
        std::string path = testFolder() + (c.unblend ? "/straight.png" : "/premultiplied.png");
        ASSERT_TRUE(RVUtils::saveLastScreenShot(path.c_str(), false, c.unblend));
        stage::RefPtr<stage::Image> back(stage::Image::create());
        ASSERT_TRUE(back->initWithImageFile(path));
        EXPECT_TRUE(pixelNear(back->getPixel(5, 5), c.expected, 2));
    }
    EXPECT_TRUE(pixelNear(RVUtils::getLastScreenShotImage()->getPixel(5, 5), premultiplied, 1));
}

TEST_F(RVUtilsCapturePixels, ARenderTexturesPictureBecomesTheScreenshot) {
    stage::RenderTexture* rt = stage::RenderTexture::create(8, 4);
    rt->clear(0, 0, 1, 1);
    stage::Texture2D* texture = RVUtils::captureScreenFromRender(rt);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 8);
    // The pixel in the last column and last row of the 8 x 4 picture, so the whole surface was
    // read back.
    EXPECT_TRUE(pixelNear(RVUtils::getLastScreenShotImage()->getPixel(7, 3), kBlue, 0));
}

}  // namespace
}  // namespace varnelle::test
