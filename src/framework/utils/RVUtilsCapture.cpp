// The screen-capture members of RVUtils: the one last screenshot (a rendered
// image held here with one reference and cached under "_K_RV_SC", or a
// picture file cached under its full path), and saving it to a path, to the
// host's temporary folder or to its photo album. Main (GL) thread only; a
// capture draws synchronously inside the caller's frame. Saves to a path
// return their result and write at once; a rendered picture saved to the
// album is encoded and written on the screenshot writer's worker, and the
// announcement and message follow on the main thread once it is written.
#include "framework/utils/RVScreenshotWriter.h"
#include "framework/utils/RVUtils.h"
#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/core/Node.h"
#include "stage/image/Image.h"
#include "stage/nodes/RenderTexture.h"
#include "stage/render/Renderer.h"
#include "stage/render/TextureCache.h"

namespace {

constexpr const char* kTag = "RVUtils";
constexpr const char* kScreenshotKey = "_K_RV_SC";
constexpr const char* kAlbumMessage =
    "Success!|The picture that created has been added into your Photos Album!";
constexpr const char* kAlbumFailedMessage =
    "Oops!|The picture could not be added into your Photos Album. Please try again!";

// At most one of the two is set.
stage::Image* last_screenshot_image = nullptr;  // one reference held
std::string last_screenshot_fromfilename;

const char* extensionFor(bool jpeg) { return jpeg ? ".jpg" : ".png"; }

/// Reads the render texture (rows top-down) and makes it the last screenshot.
stage::Texture2D* keepRenderedPicture(stage::RenderTexture* renderTexture) {
    stage::Image* image = renderTexture->newImage(true);
    stage::Texture2D* texture = stage::TextureCache::getInstance()->addImage(image, kScreenshotKey);
    if (!texture) {
        stage::log(stage::kLogWarn, kTag, "%s: %s", "captureScreen", "the picture did not become a texture");
        image->release();
        return nullptr;
    }
    last_screenshot_image = image;
    return texture;
}

}  // namespace

bool RVUtils::s_isCaptureScreen = false;

stage::Texture2D* RVUtils::captureScreen(stage::Node* node, const stage::Rect& area, bool toDevicePixels) {
    if (!node) {
        stage::log(stage::kLogDebug, kTag, "%s: %s", "captureScreen", "no node");
        return nullptr;
    }
    stage::Director* director = stage::Director::getInstance();
    // 1. an area of width 0 is the visible rectangle
    stage::Rect rect = area;
    if (rect.size.width == 0) rect = stage::Rect(director->getVisibleOrigin(), director->getVisibleSize());

    float sx = 1;
    float sy = 1;
    if (toDevicePixels) {
        sx = director->getScaleX();
        sy = director->getScaleY();
    }
    int width = static_cast<int>(rect.size.width * sx);
    int height = static_cast<int>(rect.size.height * sy);
    stage::RenderTexture* target =
        stage::RenderTexture::create(width, height, stage::RenderTexture::DepthStencil::kDepth24Stencil8);
    if (!target) {
        stage::log(stage::kLogDebug, kTag, "%s: %s %d", "captureScreen", "no picture of that size, width",
                   width);
        return nullptr;
    }

    // 2. and 3. move (and in device pixels scale) the node so the area lands on the picture
    const float scaleX = node->getScaleX();
    const float scaleY = node->getScaleY();
    const stage::Point position = node->getPosition();
    const stage::Point anchor = node->getAnchorPoint();
    if (toDevicePixels) {
        node->setScaleX(scaleX * sx);
        node->setScaleY(scaleY * sy);
        node->setAnchorPoint(stage::Point(0, 0));
        node->setPosition(position.x - sx * rect.origin.x, position.y - sy * rect.origin.y);
    } else {
        node->setPosition(position.x - rect.origin.x, position.y - rect.origin.y);
    }

    // 4. and 5. draw the whole subtree with screen-space clipping off
    target->beginWithClear(0, 0, 0, 0, 1, 0);
    s_isCaptureScreen = true;
    node->visit(stage::Renderer::getCurrent(), stage::AffineTransform::IDENTITY);
    s_isCaptureScreen = false;
    target->end();

    // 6.
    node->setAnchorPoint(anchor);
    node->setPosition(position);
    node->setScaleX(scaleX);
    node->setScaleY(scaleY);

    // 7. and 8. (the render texture is autoreleased and goes with the frame)
    releaseLastScreenShot();
    return keepRenderedPicture(target);
}

stage::Texture2D* RVUtils::captureScreen(stage::Node* node, bool toDevicePixels) {
    return captureScreen(node, stage::Rect(), toDevicePixels);
}

stage::Texture2D* RVUtils::captureScreenFromRender(stage::RenderTexture* renderTexture) {
    if (!renderTexture) {
        stage::log(stage::kLogDebug, kTag, "%s: %s", "captureScreenFromRender", "no render texture");
        return nullptr;
    }
    releaseLastScreenShot();
    return keepRenderedPicture(renderTexture);
}

stage::Texture2D* RVUtils::captureScreenFromFile(const char* path) {
    if (!path || !*path) {
        stage::log(stage::kLogDebug, kTag, "%s: %s", "captureScreenFromFile", "no path");
        return nullptr;
    }
    releaseLastScreenShot();
    stage::Texture2D* texture = stage::TextureCache::getInstance()->addImage(path);
    last_screenshot_fromfilename = path;
    return texture;
}

void RVUtils::releaseLastScreenShot() {
    stage::TextureCache* cache = stage::TextureCache::getInstance();
    if (last_screenshot_image) {
        last_screenshot_image->release();
        last_screenshot_image = nullptr;
    }
    cache->removeTextureForKey(kScreenshotKey);
    if (!last_screenshot_fromfilename.empty()) {
        // The cache resolves a relative path to the full path it was stored under.
        cache->removeTextureForKey(last_screenshot_fromfilename);
        last_screenshot_fromfilename.clear();
    }
}

stage::Texture2D* RVUtils::getLastScreenShotTexture() {
    stage::TextureCache* cache = stage::TextureCache::getInstance();
    if (last_screenshot_image) return cache->textureForKey(kScreenshotKey);
    if (!last_screenshot_fromfilename.empty()) return cache->addImage(last_screenshot_fromfilename);
    return nullptr;
}

stage::Image* RVUtils::getLastScreenShotImage() { return last_screenshot_image; }

bool RVUtils::saveLastScreenShot(const char* path, bool jpeg, bool unblendAlpha) {
    if (!path || !*path) {
        stage::log(stage::kLogDebug, kTag, "%s: %s", "saveLastScreenShot", "no path");
        return false;
    }
    if (last_screenshot_image) {
        bool saved = RVScreenshotWriter::write(*last_screenshot_image, path, jpeg, unblendAlpha);
        if (!saved)
            stage::log(stage::kLogWarn, kTag, "%s: %s %s", "saveLastScreenShot", "cannot write", path);
        return saved;
    }
    if (!last_screenshot_fromfilename.empty()) {
        bool saved = false;
        if (jpeg && endWith(last_screenshot_fromfilename, ".png")) {
            auto* picture = new stage::Image();
            saved = picture->initWithImageFile(last_screenshot_fromfilename) &&
                    RVScreenshotWriter::write(*picture, path, true, false);
            picture->release();
        } else {
            saved = copyFile(last_screenshot_fromfilename.c_str(), path);
        }
        if (!saved) {
            stage::log(stage::kLogWarn, kTag, "%s: %s %s", "saveLastScreenShot",
                       "cannot save the file screenshot", last_screenshot_fromfilename.c_str());
        }
        return saved;
    }
    return false;
}

std::string RVUtils::saveLastScreenShot(bool jpeg, bool unblendAlpha) {
    std::string folder = getTemporaryFolderPath();
    if (folder.empty()) {
        // No folder would put the file wherever the process happens to run.
        stage::log(stage::kLogDebug, kTag, "%s: %s", "saveLastScreenShot",
                   "the host named no temporary folder");
        return std::string();
    }
    std::string path = folder + "screenshot" + extensionFor(jpeg);
    return saveLastScreenShot(path.c_str(), jpeg, unblendAlpha) ? path : std::string();
}

void RVUtils::saveLastScreenShotToSystemAlbum(const char* prefix, bool jpeg, bool unblendAlpha) {
    // 1. the album folder
    std::string folder = callaction_retstr(5, prefix);
    if (folder.empty()) {
        stage::log(stage::kLogWarn, kTag, "%s: %s", "saveLastScreenShotToSystemAlbum",
                   "the host named no album folder");
        showMessage(kAlbumFailedMessage);
        return;
    }
    // 2. and 3. prefix, fourteen digits of local time, extension
    std::string path = folder + "/" + (prefix ? prefix : "") + getSystemYMDHMS() + extensionFor(jpeg);
    // 4. a picture that was not written is neither announced nor reported as added
    auto report = [path](bool saved) {
        if (!saved) {
            // (The crash-safe write leaves nothing of a picture it could not finish.)
            stage::log(stage::kLogWarn, kTag, "%s: %s %s", "saveLastScreenShotToSystemAlbum", "not saved",
                       path.c_str());
            showMessage(kAlbumFailedMessage);
            return;
        }
        // 5. and 6.
        callaction_void(17, path.c_str());
        showMessage(kAlbumMessage);
    };
    if (last_screenshot_image) {
        // Encoding a full-screen picture takes longer than a frame: it is
        // written on the worker and reported here on the main thread.
        RVScreenshotWriter::getInstance()->writeLater(last_screenshot_image, path, jpeg, unblendAlpha,
                                                      report);
        return;
    }
    report(saveLastScreenShot(path.c_str(), jpeg, unblendAlpha));
}
