// RVSkeletonDataCache: the process-wide store of parsed skeletons by name
// (the skeleton file, or the name given with ready data), so that every
// animation node of one skeleton shares its data. Each entry holds one
// reference. The map is guarded by the cache's own lock, taken only to look
// up, store and sweep; parsing runs outside it, so the layout preloader's
// worker can build data (whose page pictures the main thread has already
// cached) while the main thread looks entries up. Reference counts change on
// the main thread only: the worker only stores new records. The cache is made
// on first use and lives as long as the process.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class RVSkeletonData;
namespace stage::skeleton {
class Atlas;
class SkeletonData;
}  // namespace stage::skeleton

class RVSkeletonDataCache {
public:
    /// (skeleton file, atlas file, user data), on the main thread.
    using AsyncCallback = std::function<void(const std::string&, const std::string&, void*)>;

    static RVSkeletonDataCache* getInstance();

    /// The entry, or null; the caller gets no reference of its own. Any thread.
    RVSkeletonData* getSkeletonData(const char* name);
    /// The entry for the skeleton file, reading it and its atlas first when
    /// absent; null (logged) when either cannot be read. Any thread; the page
    /// textures are bound when a node first uses the data.
    RVSkeletonData* addSkeletonData(const char* jsonFile, const char* atlasFile);
    /// Stores ready data under `name`, taking both (they are moved from). False,
    /// and nothing taken, when the name is present or either is null.
    bool addSkeletonData(const char* name, std::unique_ptr<stage::skeleton::SkeletonData>& data,
                         std::unique_ptr<stage::skeleton::Atlas>& atlas);
    /// Preloads the atlas pictures in the background, builds the data on the
    /// preloader's worker, then calls `callback` on the main thread.
    void addSkeletonDataAsync(const char* jsonFile, const char* atlasFile, void* userData,
                              AsyncCallback callback);
    /// Releases every entry only the cache references. Main thread.
    void removeUnusedSkeletonData();

    size_t getEntryCount();

private:
    RVSkeletonDataCache() = default;
    ~RVSkeletonDataCache();
    /// Stores `record` unless the name got an entry meanwhile; answers the entry kept.
    RVSkeletonData* store(const std::string& name, RVSkeletonData* record);

    std::mutex lock;
    std::map<std::string, RVSkeletonData*> entries;  // one reference each
};
