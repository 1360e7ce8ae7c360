/*
 * Runs each preload request through one worker thread in one or two passes, with picture loading
 * on the main thread in between. A queued PreloadInfo is scanned by the worker into a
 * PreloadJsonResourceInfo, which the timer takes and whose pictures it hands to the texture cache.
 * Once they are all counted, a result without skeletons completes, while one with skeletons goes
 * back through the same request queue and returns marked `done`. The two mutexes guard only the
 * queues and `stopping`; a request or result itself is used by one thread at a time, the one that
 * last took it from a queue.
 */
#include "framework/loading/RVLayerJsonPreload.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/loading/Json.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/skeleton/RVSkeletonDataCache.h"
#include "framework/utils/RVUtils.h"
#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/core/Scheduler.h"
#include "stage/render/TextureCache.h"
#include "stage/services/FileUtils.h"

namespace {

constexpr const char* kTag = "RVLayerJsonPreload";

stage::Scheduler* scheduler() { return stage::Director::getInstance()->getScheduler(); }

/// The whole file as text; empty when it cannot be read.
std::string readText(const std::string& path) {
    int length = 0;
    char* text = kp::_Util_readFile(path.c_str(), &length);
    if (text == nullptr) return std::string();
    // Built from the reported length, so the text need not end in a zero byte, and copied before
    // the buffer is released.
    std::string copy(text, static_cast<size_t>(length));
    kp::_free(text);
    return copy;
}

}  // namespace

// ---------------------------------------------------------------- results

void PreloadJsonResourceInfo::addImage(const char* path) {
    // The length test comes before path[1] is read. Null is accepted so that the result of
    // getJsonOptionsPath can be passed in directly. "ui/a.png" is kept; "a", "/a.png" and
    // "C:/a.png" are dropped.
    if (path == nullptr || std::strlen(path) < 2 || path[0] == '/' || path[1] == ':') return;
    images.insert(path);
}

// ---------------------------------------------------------------- the singleton

RVLayerJsonPreload* RVLayerJsonPreload::getInstance() {
    static RVLayerJsonPreload* instance = [] {
        stage::FileUtils::getInstance();  // made first, so it is destroyed after the worker stopped
        auto* preload = new RVLayerJsonPreload();
        // The file utilities and the skeleton cache the worker uses go at exit;
        // the worker stops first (these handlers run before their destructors).
        std::atexit([] { getInstance()->stopWorker(); });
        return preload;
    }();
    return instance;
}

// The thread starts inside the initialiser list, and members are built in declaration order. The
// queues, mutexes, condition and `stopping` are declared before workerThread, so they exist when
// the worker first uses them; moving workerThread above them would break that. The worker must
// also stay away from the fields declared after it.
RVLayerJsonPreload::RVLayerJsonPreload() : workerThread([this] { parseJsonThreadRun(); }) {}

RVLayerJsonPreload::~RVLayerJsonPreload() { stopWorker(); }

void RVLayerJsonPreload::stopWorker() {
    {
        // Set under the mutex the worker waits with; otherwise the change could fall between its
        // test of `stopping` and its sleep, the wake-up would be lost and the join would hang.
        std::lock_guard<std::mutex> guard(requestMutex);
        stopping = true;
    }
    wakeCondition.notify_all();
    // The joinable test lets both the exit handler and the destructor call this; a second call
    // finds the thread already joined.
    if (workerThread.joinable()) workerThread.join();
}

// ---------------------------------------------------------------- requests (main thread)

void RVLayerJsonPreload::asyncPreload(const char* jsonFile, void* userData, RVPreloadCallback callback) {
    auto* info = new PreloadInfo();
    info->jsonFile = jsonFile != nullptr ? jsonFile : "";
    info->userData = userData;
    info->callback = std::move(callback);
    asyncPreload(info);
}

void RVLayerJsonPreload::asyncPreloadSpine(const char* jsonFile, const char* atlasFile, void* userData,
                                           RVPreloadCallback callback) {
    auto* info = new PreloadInfo();
    info->jsonFile = jsonFile != nullptr ? jsonFile : "";
    info->atlasFile = atlasFile != nullptr ? atlasFile : "";
    if (info->atlasFile.empty()) {
        // Without an atlas the request would be read as a layout; it still completes, with nothing built.
        stage::log(stage::kLogWarn, kTag, "%s: skeleton preload without an atlas file",
                   info->jsonFile.c_str());
    }
    info->userData = userData;
    info->callback = std::move(callback);
    asyncPreload(info);
}

void RVLayerJsonPreload::asyncPreload(PreloadInfo* info) {
    if (info == nullptr) return;
    // Only a first-stage request gets an id and an outstanding entry. A second-stage request is
    // just a carrier: the id stays with the original request inside its result. Ids start at 1.
    if (info->resourceInfo == nullptr) {
        info->requestId = ++lastRequestId;
        outstanding.emplace(info->requestId, info->userData);
    }
    {
        std::lock_guard<std::mutex> guard(requestMutex);
        // From here the worker may take and delete `info` at any moment, so nothing below may read
        // it; the id was recorded above for that reason.
        requestQueue.push_back(info);
    }
    wakeCondition.notify_one();
    ++pendingCount;
    ensureTimer();
}

void RVLayerJsonPreload::ensureTimer() {
    // Scheduled when the count goes from 0 to 1; checked rather than assumed,
    // since a director reset drops every timer.
    const auto selector = schedule_selector(RVLayerJsonPreload::onCheckPreloadTimer);
    if (!scheduler()->isScheduled(selector, this)) scheduler()->schedule(selector, this, 0, false);
}

void RVLayerJsonPreload::cancelPreload(void* userData) {
    for (const auto& [id, data] : outstanding) {
        // Marks ids rather than the user data, so a later request with the same pointer still
        // reports: with requests 3 and 5 outstanding, both are marked, and a new request 6 is not.
        // Each mark is removed in doCallback. A null pointer matches every outstanding request
        // made with null user data.
        if (data == userData) cancelled.insert(id);
    }
}

// ---------------------------------------------------------------- the worker

void RVLayerJsonPreload::parseJsonThreadRun() {
    for (;;) {
        PreloadInfo* info = nullptr;
        {
            std::unique_lock<std::mutex> guard(requestMutex);
            wakeCondition.wait(guard, [this] { return stopping || !requestQueue.empty(); });
            // Tested before the queue, so stopping leaves any waiting requests unprocessed.
            if (stopping) return;
            info = requestQueue.front();
            requestQueue.pop_front();
        }

        PreloadJsonResourceInfo* result = info->resourceInfo;
        if (result != nullptr) {
            // Second stage: the atlas pictures are cached; build the skeletons.
            for (const auto& [skeletonFile, atlasFile] : result->spineFiles) {
                RVSkeletonDataCache::getInstance()->addSkeletonData(skeletonFile.c_str(), atlasFile.c_str());
            }
            result->done = true;
            // Frees only the carrier; PreloadInfo does not own its resourceInfo, and the result
            // goes on to the result queue.
            delete info;
        } else {
            result = new PreloadJsonResourceInfo(info);
            if (!info->atlasFile.empty()) {
                parseSpineJson(result);
            } else {
                parseJson(result);
            }
        }

        std::lock_guard<std::mutex> guard(resultMutex);
        resultQueue.push_back(result);
    }
}

void RVLayerJsonPreload::parseJson(PreloadJsonResourceInfo* result) {
    const std::string& file = result->preloadInfo->jsonFile;
    int length = 0;
    char* text = kp::_Util_readFile(file.c_str(), &length);
    if (text == nullptr) {
        stage::log(stage::kLogWarn, kTag, "%s: cannot read the layout; nothing to preload", file.c_str());
        return;
    }
    kp::Json* root = kp::Json_create(text);
    if (root == nullptr || root->type != kp::Json_Object) {
        stage::log(stage::kLogWarn, kTag, "%s: not a layout document; nothing to preload", file.c_str());
        stage::FileUtils::getInstance()->reportAssetFault(file, "is not a layout document");
    } else {
        kp::Json* sheets = kp::Json_getItem(root, "textures");
        kp::Json* sheetImages = kp::Json_getItem(root, "texturesPng");
        const int count = sheets != nullptr && sheets->type == kp::Json_Array ? kp::Json_getSize(sheets) : 0;
        const int imageCount =
            sheetImages != nullptr && sheetImages->type == kp::Json_Array ? kp::Json_getSize(sheetImages) : 0;
        // Sheets count only when both arrays have the same, non-zero size. With 2 and 2 the sheet
        // images are loaded and the widgets' own pictures are skipped; with 2 and 1 the sheets are
        // ignored and each widget's pictures are collected instead.
        const bool usesSheets = count > 0 && count == imageCount;
        if (usesSheets) {
            const std::string directory = RVUtils::getFilePath(file);
            for (kp::Json* image = sheetImages->child; image != nullptr; image = image->next) {
                // Sheet image names are relative to the layout's directory and are joined to it
                // without adding a separator.
                if (image->valueString != nullptr) result->addImage(directory + image->valueString);
            }
        }
        kp::Json* tree = kp::Json_getItem(root, "widgetTree");
        if (tree != nullptr && tree->type == kp::Json_Object) parseJsonNode(tree, result, usesSheets);
    }
    kp::Json_dispose(root);
    kp::_free(text);
}

// Adds the widget's own files, then walks its children depth first. A kind with no case here adds
// nothing itself, but its children are still scanned. Skeletons are collected whether or not the
// layout uses sheets.
void RVLayerJsonPreload::parseJsonNode(kp::Json* widget, PreloadJsonResourceInfo* result, bool usesSheets) {
    kp::Json* options = kp::Json_getItem(widget, "options");
    if (options != nullptr && options->type != kp::Json_Object) options = nullptr;
    switch (RVLayerJson::getJsonNodeType(widget)) {
        case kJsonNodeTypeImageView:
            if (!usesSheets) result->addImage(RVLayerJson::getJsonOptionsPath(options, "fileNameData"));
            break;
        case kJsonNodeTypeLabelBMFont:
            if (!usesSheets) {
                if (const char* font = RVLayerJson::getJsonOptionsPath(options, "fileNameData")) {
                    // The page picture is assumed to sit beside the font under the same name:
                    // "ui/num.fnt" gives "ui/num.png". Only the first ".fnt" is replaced, and a
                    // path without one is added unchanged.
                    std::string page = font;
                    const size_t dot = page.find(".fnt");
                    if (dot != std::string::npos) page.replace(dot, 4, ".png");
                    result->addImage(page);
                }
            }
            break;
        case kJsonNodeTypeButton:
            if (!usesSheets) {
                result->addImage(RVLayerJson::getJsonOptionsPath(options, "normalData"));
                result->addImage(RVLayerJson::getJsonOptionsPath(options, "pressedData"));
                result->addImage(RVLayerJson::getJsonOptionsPath(options, "disabledData"));
            }
            break;
        case kJsonNodeTypeSpineView: {
            const char* custom = kp::Json_getString(options, "customProperty", nullptr);
            // The property is a string that itself holds a JSON document, so it is parsed
            // separately. It is disposed only after both file names have been copied into the
            // result.
            kp::Json* property = custom != nullptr ? kp::Json_create(custom) : nullptr;
            const char* skeletonFile = kp::Json_getString(property, "JsonFile", nullptr);
            const char* atlasFile = kp::Json_getString(property, "AtlasFile", nullptr);
            if (skeletonFile != nullptr && atlasFile != nullptr) {
                parseAtlasFile(atlasFile, result);
                // A skeleton file met again keeps its first atlas, though the pages of the second
                // atlas have been added to the pictures by then.
                result->spineFiles.emplace(skeletonFile, atlasFile);
            }
            kp::Json_dispose(property);
            break;
        }
        default:
            break;
    }
    kp::Json* children = kp::Json_getItem(widget, "children");
    if (children == nullptr || children->type != kp::Json_Array) return;
    for (kp::Json* child = children->child; child != nullptr; child = child->next) {
        parseJsonNode(child, result, usesSheets);
    }
}

void RVLayerJsonPreload::parseAtlasFile(const std::string& atlasFile, PreloadJsonResourceInfo* result) {
    const std::string text = readText(atlasFile);
    const std::string directory = RVUtils::getFilePath(atlasFile);
    // Only lines ended by a line feed count, and never the first.
    bool previousEmpty = false;
    bool first = true;
    size_t start = 0;
    // For the lines "", "a.png", "size: 64,64", "", "b.png", each ended by a line feed, a.png and
    // b.png are added, since each follows an empty line. Were "a.png" the very first line, it
    // would not be added.
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        std::string line = text.substr(start, end - start);
        // Without this, the blank lines of a file with CRLF endings would hold a carriage return
        // and not count as empty.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!first && previousEmpty && !line.empty()) result->addImage(directory + line);
        previousEmpty = line.empty();
        first = false;
        start = end + 1;
    }
}

void RVLayerJsonPreload::parseSpineJson(PreloadJsonResourceInfo* result) {
    const PreloadInfo& info = *result->preloadInfo;
    parseAtlasFile(info.atlasFile, result);
    result->spineFiles.emplace(info.jsonFile, info.atlasFile);
}

// ---------------------------------------------------------------- results (main thread)

void RVLayerJsonPreload::onCheckPreloadTimer(float) {
    // 1.-2. one batch at a time, one result per frame. While a skeleton is
    // being built, only its own result may be taken: later requests' results
    // can already be waiting ahead of it, and completions keep request order.
    if (loadingImages) return;
    PreloadJsonResourceInfo* result = nullptr;
    {
        std::lock_guard<std::mutex> guard(resultMutex);
        auto it = resultQueue.begin();
        // A second-stage request joins the back of the queue. If request 1 has a skeleton and 2
        // and 3 are already scanned, the results wait as 2, 3, 1; this search takes 1 first, and 2
        // follows on a later frame.
        if (buildingInfo != nullptr) it = std::find(resultQueue.begin(), resultQueue.end(), buildingInfo);
        if (it == resultQueue.end()) return;
        result = *it;
        resultQueue.erase(it);
    }
    if (result == buildingInfo) buildingInfo = nullptr;

    // 3. complete it, or load its pictures
    if (result->done) {
        doCallback(result);
    } else {
        // All three fields are set before the first addImageAsync, because a picture may report
        // back during that call and the callback reads them.
        loadingImages = true;
        loadedImageCount = 0;
        currentInfo = result;
        if (result->images.empty()) {
            onAsyncLoadImageCallback(nullptr);
        } else {
            // Copied: a batch that completes at once must not change the set being walked.
            const std::vector<std::string> paths(result->images.begin(), result->images.end());
            for (const std::string& path : paths) {
                stage::TextureCache::getInstance()->addImageAsync(
                    path, this, callfuncO_selector(RVLayerJsonPreload::onAsyncLoadImageCallback));
            }
        }
    }

    // 4. the timer runs while requests are outstanding
    if (--pendingCount <= 0) {
        pendingCount = 0;
        scheduler()->unschedule(schedule_selector(RVLayerJsonPreload::onCheckPreloadTimer), this);
    }
}

void RVLayerJsonPreload::onAsyncLoadImageCallback(stage::Ref*) {
    // A picture that failed comes here too, with no texture: it counts all the same.
    if (currentInfo == nullptr) return;
    ++loadedImageCount;
    // With no pictures the single direct call gives 1 >= 0 and passes at once. The next step is
    // scheduled, not called, because onCheckPreloadTimer may still be in its loop and has not yet
    // lowered pendingCount.
    if (loadedImageCount >= static_cast<int>(currentInfo->images.size())) {
        scheduler()->schedule(schedule_selector(RVLayerJsonPreload::onAsyncLoadImageAllCompleted), this, 0, 0,
                              0, false);
    }
}

void RVLayerJsonPreload::onAsyncLoadImageAllCompleted(float) {
    PreloadJsonResourceInfo* result = currentInfo;
    // Cleared before completing or requeuing, so the timer can take results again.
    loadingImages = false;
    currentInfo = nullptr;
    if (result == nullptr) return;
    if (!result->spineFiles.empty()) {
        auto* carrier = new PreloadInfo();
        carrier->resourceInfo = result;
        // Set before the carrier is queued, so the timer takes no other result until this one
        // comes back.
        buildingInfo = result;
        asyncPreload(carrier);
    } else {
        doCallback(result);
    }
}

void RVLayerJsonPreload::doCallback(PreloadJsonResourceInfo* result) {
    const PreloadInfo& info = *result->preloadInfo;
    const bool dropped = cancelled.erase(info.requestId) > 0;
    // Removed before the callback runs, so isBusy no longer counts this request there, and a
    // cancelPreload made inside the callback cannot leave a mark for an id that has already
    // completed.
    outstanding.erase(info.requestId);
    if (!dropped && info.callback) info.callback(info.jsonFile, info.userData);
    // Comes last, because `info` refers to the request that the result owns and deletes.
    delete result;
}
