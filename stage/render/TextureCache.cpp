/*
 * Keeps textures by resolved path and loads missing ones either at once or with the decoding done
 * on a worker thread. addImageAsync() records a Completion tied to a Job, workerLoop() decodes the
 * job's file, and pumpCompletions() uploads the result and runs the handlers, so GL is used just
 * on the calling thread. mutex_ covers what the worker shares: the queue, its flags and a job's
 * result until done is seen. The maps, completions_ and inFlight_ belong to the calling thread and
 * take no lock.
 */
#include "stage/render/TextureCache.h"

#include <algorithm>

#include "stage/base/Log.h"
#include "stage/image/Image.h"
#include "stage/render/Texture2D.h"
#include "stage/services/FileUtils.h"

namespace stage {

namespace {
TextureCache* s_instance = nullptr;
constexpr const char* kTag = "TextureCache";
}  // namespace

// A job owns its decoded image until pumpCompletions() uploads it and clears the pointer; an image
// that was never uploaded is released here.
TextureCache::Job::~Job() {
    if (image) image->release();
}

TextureCache* TextureCache::getInstance() {
    if (!s_instance) s_instance = new TextureCache();
    return s_instance;
}

void TextureCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

TextureCache::~TextureCache() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Setting stop_ under the lock keeps the worker from missing it between testing its
        // condition and going to sleep. Queued jobs are discarded, a decode under way finishes
        // before join() returns, and waiting handlers are never called.
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// Relative names go through FileUtils, so names that resolve to the same full path share one
// entry. Empty and absolute names pass through unchanged.
std::string TextureCache::resolveKey(const std::string& key) const {
    if (key.empty()) return key;
    if (!key.empty() && key[0] == '/') return key;
    return FileUtils::getInstance()->fullPathForFilename(key);
}

Texture2D* TextureCache::addImage(const std::string& path) {
    // A missing file is logged by FileUtils, a bad picture by Image.
    std::string key = resolveKey(path);
    if (key.empty()) return nullptr;
    if (Texture2D* texture = textures_.at(key)) return texture;
    auto* image = new Image();
    Texture2D* texture = nullptr;
    if (image->initWithImageFile(key)) texture = Texture2D::createWithImage(image);
    image->release();
    if (!texture) return nullptr;
    textures_.insert(key, texture);
    return texture;
}

void TextureCache::addImageAsync(const std::string& path, Ref* target, SEL_CallFuncO selector) {
    std::string key = resolveKey(path);
    auto job = std::shared_ptr<Job>();
    if (key.empty() || textures_.contains(key)) {
        // Completes at the next pump from the cache (or with null).
        job = std::make_shared<Job>();
        job->key = key;
        // No lock is needed, because this job never enters queue_ and the worker can't see it.
        job->done = true;
    } else {
        // Two requests for the same file before a pump share one job: two completions, but one
        // decode. A decoded job can still be joined, as it stays in inFlight_ until a completion
        // of it is pumped.
        auto it = std::find_if(inFlight_.begin(), inFlight_.end(),
                               [&](const std::shared_ptr<Job>& j) { return j->key == key; });
        if (it != inFlight_.end()) {
            job = *it;
        } else {
            job = std::make_shared<Job>();
            job->key = key;
            inFlight_.push_back(job);
            startWorker();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                queue_.push_back(job);
            }
            wake_.notify_one();
        }
    }
    completions_.push_back(Completion{job, target, selector});
}

// This drops the handlers but not the decode. The job stays in inFlight_, where a later request
// for the same key can pick it up.
void TextureCache::cancelAsync(Ref* target) {
    completions_.erase(std::remove_if(completions_.begin(), completions_.end(),
                                      [&](const Completion& c) { return c.target == target; }),
                       completions_.end());
}

void TextureCache::startWorker() {
    // The thread starts with the first request that needs decoding and stays joinable until the
    // destructor, so there is at most one. stop_ can be written without the lock because no worker
    // is running yet.
    if (worker_.joinable()) return;
    stop_ = false;
    worker_ = std::thread([this] { workerLoop(); });
}

void TextureCache::workerLoop() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (stop_) return;
            job = queue_.front();
            queue_.pop_front();
            // busy_ is set under the same lock as the pop; otherwise waitForAsyncDecodes() could
            // see an empty queue while this job is still being decoded.
            busy_ = true;
        }
        // Decoding runs outside the lock, so new requests can be queued meanwhile.
        auto* image = new Image();
        if (!image->initWithImageFile(job->key)) {
            image->release();
            image = nullptr;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job->image = image;
            // A failed decode is marked done too, with a null image, so that its handlers still
            // run and later completions aren't held up.
            job->done = true;
            busy_ = false;
        }
        idle_.notify_all();
    }
}

// Blocks until the worker has nothing left to decode. It uploads nothing and runs no handlers;
// pumpCompletions() does that afterwards.
void TextureCache::waitForAsyncDecodes() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return stop_ || (queue_.empty() && !busy_); });
}

size_t TextureCache::pumpCompletions() {
    size_t ran = 0;
    while (!completions_.empty()) {
        std::shared_ptr<Job> job = completions_.front().job;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Stopping at the first unfinished job keeps handlers in request order: if A is still
            // decoding and B is already cached, B waits for A.
            if (!job->done) break;
        }
        // Upload once per job, on the first completion that reaches it.
        Texture2D* texture = job->key.empty() ? nullptr : textures_.at(job->key);
        // If addImage() cached the key while the worker was decoding, that texture is used and the
        // decoded image goes away with the job.
        if (!texture && job->image) {
            texture = Texture2D::createWithImage(job->image);
            if (texture) textures_.insert(job->key, texture);
            job->image->release();
            job->image = nullptr;
        }
        inFlight_.erase(std::remove(inFlight_.begin(), inFlight_.end(), job), inFlight_.end());
        // The entry is copied and removed before the call, because the handler may itself call
        // addImageAsync() or cancelAsync() and change completions_.
        Completion completion = completions_.front();
        completions_.pop_front();
        // Keep the texture alive through the handler even if it removes it.
        if (texture) texture->retain();
        if (completion.target && completion.selector) (completion.target->*completion.selector)(texture);
        if (texture) texture->release();
        ++ran;
    }
    return ran;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image || key.empty()) return nullptr;
    Texture2D* texture = Texture2D::createWithImage(image);
    if (!texture) return nullptr;
    textures_.insert(key, texture);
    // The key need not name a file, so the image is kept as the source for reloadAllTextures().
    // The key is stored as given, without resolveKey().
    images_.insert(key, image);
    return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
    if (Texture2D* texture = textures_.at(key)) return texture;
    // The key as given has already been tried, which covers names passed with an Image. The
    // existence test keeps a mere lookup from resolving a missing file, which would be logged.
    if (key.empty() || key[0] == '/' || !FileUtils::getInstance()->isFileExist(key)) return nullptr;
    return textures_.at(resolveKey(key));
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    // Keys are collected first, since erasing during the loop would invalidate its iterator. After
    // that the texture is not touched again, as the last erase may destroy it.
    std::vector<std::string> keys;
    for (const auto& entry : textures_) {
        if (entry.second == texture) keys.push_back(entry.first);
    }
    for (const std::string& key : keys) {
        images_.erase(key);
        textures_.erase(key);
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    std::string found = textures_.contains(key) ? key : "";
    if (found.empty() && !key.empty() && key[0] != '/' && FileUtils::getInstance()->isFileExist(key)) {
        found = resolveKey(key);
    }
    if (found.empty()) return;
    images_.erase(found);
    textures_.erase(found);
}

void TextureCache::removeUnusedTextures() {
    std::vector<std::string> unused;
    for (const auto& entry : textures_) {
        // A count of 1 means that the cache holds the only reference.
        if (entry.second->getReferenceCount() == 1) unused.push_back(entry.first);
    }
    for (const std::string& key : unused) {
        log(kLogDebug, kTag, "removing unused texture %s", key.c_str());
        images_.erase(key);
        textures_.erase(key);
    }
}

// Textures retained elsewhere live on, but a later addImage() for the same path loads a separate
// one.
void TextureCache::removeAllTextures() {
    images_.clear();
    textures_.clear();
}

void TextureCache::reloadAllTextures() {
    for (const auto& entry : textures_) {
        Texture2D* texture = entry.second;
        // Forgetting the name here also covers a file that can't be read: that texture ends up
        // with name 0 instead of one from the lost context.
        texture->forgetGLName();
        if (Image* image = images_.at(entry.first)) {
            texture->reloadWithImage(image);
            continue;
        }
        auto* image = new Image();
        if (image->initWithImageFile(entry.first)) {
            texture->reloadWithImage(image);
        } else {
            log(kLogWarn, kTag, "cannot reload %s", entry.first.c_str());
        }
        image->release();
    }
}

// The sum comes from recorded sizes, so it is the same without a GL context. Images kept for
// reloading are not included.
size_t TextureCache::getResidentBytes() const {
    size_t bytes = 0;
    for (const auto& entry : textures_) bytes += entry.second->getBytes();
    return bytes;
}

}  // namespace stage
