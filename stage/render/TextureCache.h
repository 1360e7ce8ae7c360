// The process-wide cache of textures by key: files under their full path
// (resolved through FileUtils), pictures added by code under the key they
// were given ("_K_RV_SC" holds the last screenshot). The cache retains its
// textures. Background loading decodes on one worker thread; the upload and
// the completions run on the main thread in pumpCompletions(), which the
// director calls every frame. Completions run in request order, also with a
// null texture when decoding failed; simultaneous requests for one path share
// one decode. Completion targets are not retained: a target that goes away
// first calls cancelAsync. Everything except the worker is main-thread only.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "stage/base/Handlers.h"
#include "stage/base/Map.h"

namespace stage {

class Image;
class Texture2D;

class TextureCache {
public:
    static TextureCache* getInstance();
    /// Stops the worker (pending completions are dropped) and empties the cache.
    static void destroyInstance();

    /// The texture of a file, decoding and uploading it now on a miss; null
    /// (one log line) when the file is missing or does not decode.
    Texture2D* addImage(const std::string& path);
    /// Decodes in the background; `selector` is then called on `target` with
    /// the texture (or null) as argument from pumpCompletions. A path already
    /// cached completes at the next pump, still in request order.
    void addImageAsync(const std::string& path, Ref* target, SEL_CallFuncO selector);
    /// Drops the pending completions of a target (it is going away).
    void cancelAsync(Ref* target);
    /// Uploads finished decodes and runs due completions; returns how many ran.
    size_t pumpCompletions();
    /// Blocks until the worker has decoded everything queued (a loading
    /// screen that must not show half its pictures; tests).
    void waitForAsyncDecodes();
    /// Requests whose completion has not run yet.
    size_t getPendingAsyncCount() const { return completions_.size(); }

    /// A texture made from the picture under `key`, replacing an older entry;
    /// the picture is retained so the texture can be made again after a
    /// context re-creation.
    Texture2D* addImage(Image* image, const std::string& key);
    /// Looks the key up as given, then as a resolved file path.
    Texture2D* textureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    /// Removes every texture that only the cache holds (reference count 1).
    void removeUnusedTextures();
    void removeAllTextures();
    /// Re-uploads every texture after the GL context was re-created, from
    /// its file or its retained picture, keeping the texture objects.
    void reloadAllTextures();

    size_t getTextureCount() const { return textures_.size(); }
    /// Bytes of pixel memory of the cached textures (4 per pixel).
    size_t getResidentBytes() const;

    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

private:
    TextureCache() = default;

    struct Job {
        std::string key;  // full path
        // Under mutex_ until done; then main thread only. One reference owned.
        Image* image = nullptr;
        bool done = false;
        ~Job();
    };
    struct Completion {
        std::shared_ptr<Job> job;
        Ref* target;  // not retained
        SEL_CallFuncO selector;
    };

    std::string resolveKey(const std::string& key) const;
    void startWorker();
    void workerLoop();

    Map<std::string, Texture2D*> textures_;  // retained
    Map<std::string, Image*> images_;        // retained: pictures added by code
    std::deque<Completion> completions_;     // main thread, request order

    // Shared with the worker under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool busy_ = false;  // the worker is decoding a job
    std::deque<std::shared_ptr<Job>> queue_;
    std::vector<std::shared_ptr<Job>> inFlight_;  // not yet completed, for coalescing (main thread)
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace stage
