/*
 * Keeps parsed skeletons in a map keyed by name, with one mutex guarding it, so nodes can share a
 * record instead of parsing its files again. A synchronous load looks the name up, parses, then
 * stores the result; a finished pair can also be handed in, and asynchronous requests go to the
 * preloader. The map holds one reference to each record and lookups add none, so a caller that
 * keeps a record must retain it.
 */
#include "framework/skeleton/RVSkeletonDataCache.h"

#include <vector>

#include "framework/loading/RVLayerJsonPreload.h"
#include "framework/skeleton/RVSkeletonData.h"
#include "framework/skeleton/RVSkeletonJson.h"
#include "stage/base/Log.h"
#include "stage/skeleton/Atlas.h"
#include "stage/skeleton/SkeletonData.h"

RVSkeletonDataCache* RVSkeletonDataCache::getInstance() {
    // Never destroyed: nodes may hold entries until the very end.
    static RVSkeletonDataCache* instance = new RVSkeletonDataCache();
    return instance;
}

RVSkeletonDataCache::~RVSkeletonDataCache() { removeUnusedSkeletonData(); }

RVSkeletonData* RVSkeletonDataCache::getSkeletonData(const char* name) {
    if (name == nullptr) return nullptr;
    std::lock_guard<std::mutex> guard(lock);
    auto it = entries.find(name);
    return it != entries.end() ? it->second : nullptr;
}

RVSkeletonData* RVSkeletonDataCache::addSkeletonData(const char* jsonFile, const char* atlasFile) {
    // A null name finds nothing here, so the null check can follow. The lookup locks the mutex
    // itself, and std::mutex is not recursive, so it must not be called with the lock held.
    if (RVSkeletonData* existing = getSkeletonData(jsonFile)) return existing;
    if (jsonFile == nullptr || atlasFile == nullptr) return nullptr;

    // Outside the lock: the atlas text (textures are bound later, on the main
    // thread), then the skeleton on it.
    std::unique_ptr<stage::skeleton::Atlas> atlas =
        stage::skeleton::Atlas::createFromFile(atlasFile, nullptr);
    if (atlas == nullptr) return nullptr;
    std::unique_ptr<stage::skeleton::SkeletonData> data =
        RVSkeletonJson(atlas.get()).readSkeletonDataFile(jsonFile);
    if (data == nullptr) return nullptr;
    return store(jsonFile, new RVSkeletonData(std::move(data), std::move(atlas)));
}

// Takes over the caller's reference to the record; afterwards use only the returned pointer, since
// the argument may have been released.
RVSkeletonData* RVSkeletonDataCache::store(const std::string& name, RVSkeletonData* record) {
    std::lock_guard<std::mutex> guard(lock);
    auto [it, inserted] = entries.emplace(name, record);
    if (!inserted) {
        // Another thread stored the same file while this one parsed it. The
        // stored entry may already be shared, so it stays; the new record was
        // never seen by anyone and goes.
        record->release();
    }
    return it->second;
}

bool RVSkeletonDataCache::addSkeletonData(const char* name,
                                          std::unique_ptr<stage::skeleton::SkeletonData>& data,
                                          std::unique_ptr<stage::skeleton::Atlas>& atlas) {
    if (name == nullptr || data == nullptr || atlas == nullptr) return false;
    std::lock_guard<std::mutex> guard(lock);
    // Tested before the moves, so on a duplicate name the caller still owns both objects.
    if (entries.count(name) != 0) return false;
    entries.emplace(name, new RVSkeletonData(std::move(data), std::move(atlas)));
    return true;
}

void RVSkeletonDataCache::addSkeletonDataAsync(const char* jsonFile, const char* atlasFile, void* userData,
                                               AsyncCallback callback) {
    if (jsonFile == nullptr || atlasFile == nullptr) {
        stage::log(stage::kLogWarn, "RVSkeletonDataCache",
                   "addSkeletonDataAsync without a skeleton or atlas file");
        return;
    }
    // Copied because the callback may run after the caller's string is gone.
    const std::string atlasName = atlasFile;
    RVLayerJsonPreload::getInstance()->asyncPreloadSpine(
        jsonFile, atlasFile, userData,
        [callback = std::move(callback), atlasName](const std::string& file, void* data) {
            if (callback) callback(file, atlasName, data);
        });
}

void RVSkeletonDataCache::removeUnusedSkeletonData() {
    std::lock_guard<std::mutex> guard(lock);
    std::vector<std::string> released;
    for (auto& [name, record] : entries) {
        // A count of 1 is the cache's own reference; one retaining node makes it 2 and the entry
        // stays.
        if (record->getReferenceCount() == 1) {
            record->release();
            released.push_back(name);
        }
    }
    // Erased afterwards, because erasing inside the range loop would invalidate its iterator.
    for (const std::string& name : released) entries.erase(name);
}

size_t RVSkeletonDataCache::getEntryCount() {
    std::lock_guard<std::mutex> guard(lock);
    return entries.size();
}
