// RVLayerJsonPreload: loads what a layout file or a skeleton needs without
// stalling the frame. A worker thread reads and scans the file for the
// pictures it names (sheet images or widget pictures, bitmap-font pages,
// skeleton atlas pages); the main thread loads those into the texture cache
// in the background, one request's batch at a time; for skeletons the worker
// then builds the skeleton data into the skeleton data cache; finally the
// request's completion runs on the main thread. Requests complete one at a
// time, in the order they were made, and every request completes: files
// that cannot be read name no pictures, and pictures that fail count as
// loaded. Requests reach the worker through `requestQueue` (`requestMutex`,
// `wakeCondition`); results come back through `resultQueue` (`resultMutex`),
// which a per-frame timer drains one result per frame. Everything else is
// main-thread state. The singleton is made on first use (on the main thread)
// and lives as long as the process; at exit the worker is stopped after the
// request it is on. An owner that goes away before its completions drops
// them with cancelPreload.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "stage/base/Ref.h"

namespace kp {
struct Json;
}
struct PreloadJsonResourceInfo;

/// (the request's file, its user data), on the main thread.
using RVPreloadCallback = std::function<void(const std::string&, void*)>;

/// One request; owned by the request queue until the worker turns it into a result.
struct PreloadInfo {
    std::string jsonFile;   ///< the layout file, or the skeleton file
    std::string atlasFile;  ///< the skeleton's atlas file; empty for a layout
    void* userData = nullptr;
    RVPreloadCallback callback;  ///< may be empty
    /// Null for a first-stage request; the result whose skeletons a second-stage request builds.
    PreloadJsonResourceInfo* resourceInfo = nullptr;
    uint64_t requestId = 0;  ///< set when queued (first stage); names it for cancelPreload
};

/// One result; owns its request.
struct PreloadJsonResourceInfo {
    explicit PreloadJsonResourceInfo(PreloadInfo* info) : preloadInfo(info) {}
    ~PreloadJsonResourceInfo() { delete preloadInfo; }
    PreloadJsonResourceInfo(const PreloadJsonResourceInfo&) = delete;
    PreloadJsonResourceInfo& operator=(const PreloadJsonResourceInfo&) = delete;

    /// Adds a picture path unless it is null, shorter than two characters,
    /// absolute ("/..." or a drive letter "C:..."); duplicates collapse.
    void addImage(const char* path);
    void addImage(const std::string& path) { addImage(path.c_str()); }

    PreloadInfo* preloadInfo;  // owned
    std::set<std::string> images;
    std::map<std::string, std::string> spineFiles;  ///< skeleton file -> atlas file; the first pair wins
    bool done = false;                              ///< the second stage has run; only the completion remains
};

class RVLayerJsonPreload : public stage::Ref {
public:
    static RVLayerJsonPreload* getInstance();

    /// Preloads the pictures of a layout file.
    void asyncPreload(const char* jsonFile, void* userData, RVPreloadCallback callback);
    /// Preloads a skeleton's atlas pictures and builds its data into the skeleton data cache.
    void asyncPreloadSpine(const char* jsonFile, const char* atlasFile, void* userData,
                           RVPreloadCallback callback);
    /// Queues a request (taken over).
    void asyncPreload(PreloadInfo* info);
    /// Drops the completions of every request made so far with this user data
    /// (its owner goes away); the loading itself goes on. Main thread.
    void cancelPreload(void* userData);

    /// Requests queued and not yet taken from the result queue (main thread).
    int getPendingCount() const { return pendingCount; }
    /// True while requests are outstanding anywhere (queued, scanned, loading or completing).
    bool isBusy() const { return !outstanding.empty(); }

    // Scans, exposed for the worker and for tests (any thread; they touch only `result`).
    /// Reads a layout file and collects its pictures and skeletons into `result`.
    static void parseJson(PreloadJsonResourceInfo* result);
    static void parseJsonNode(kp::Json* widget, PreloadJsonResourceInfo* result, bool usesSheets);
    /// Adds the page pictures of an atlas file: each non-empty line right after an empty line.
    static void parseAtlasFile(const std::string& atlasFile, PreloadJsonResourceInfo* result);
    static void parseSpineJson(PreloadJsonResourceInfo* result);

private:
    RVLayerJsonPreload();
    ~RVLayerJsonPreload() override;

    void parseJsonThreadRun();
    void onCheckPreloadTimer(float dt);
    void onAsyncLoadImageCallback(stage::Ref* texture);
    void onAsyncLoadImageAllCompleted(float dt);
    void doCallback(PreloadJsonResourceInfo* result);
    void ensureTimer();
    /// Stops the worker after its current request (process exit).
    void stopWorker();

    std::deque<PreloadInfo*> requestQueue;             // under requestMutex
    std::deque<PreloadJsonResourceInfo*> resultQueue;  // under resultMutex
    std::mutex requestMutex;
    std::mutex resultMutex;
    std::condition_variable wakeCondition;
    bool stopping = false;  // under requestMutex
    std::thread workerThread;

    // Main thread only.
    int pendingCount = 0;
    bool loadingImages = false;
    int loadedImageCount = 0;
    PreloadJsonResourceInfo* currentInfo = nullptr;
    /// The result whose skeletons the worker is building; no other result is taken meanwhile.
    PreloadJsonResourceInfo* buildingInfo = nullptr;
    uint64_t lastRequestId = 0;
    std::map<uint64_t, void*> outstanding;  // request id -> user data, until completed
    std::set<uint64_t> cancelled;
};
