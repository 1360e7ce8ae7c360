// File access for the engine and the game: resolves relative content paths
// against an ordered list of asset roots, reads whole files, and owns the
// user's writable and cache folders (XDG on Linux). A relative content path
// whose ".." parts would leave its root is refused, as is any path holding a
// zero byte; a backslash is an ordinary name character, not a separator. The singleton is made on
// first use and destroyed by destroyInstance (tests reset it between cases).
// Thread safety: any thread may call any member (the texture cache's decoder
// and the layout preloader read files); the roots and overrides are guarded by
// a reader-writer lock. destroyInstance only while no other thread uses it.
// Tests can make any counted file operation fail (FaultPlan) to prove that
// no load or save loses or half-writes a file.
// Asset faults: a content file the game asks for that is missing, refused or
// unreadable, or that its reader cannot make sense of, is normally one log
// line and a placeholder or default. In strict mode (setStrictAssets, or
// VARNELLE_STRICT_ASSETS=1 in the environment when the object is made) each
// is a failure: an error line, a count, and the fault handler, which aborts
// unless a test installs its own. Lookups of what may be absent (a pressed
// look, a variant) probe with isFileExist, which is never a fault.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "stage/services/Data.h"

namespace stage {

class FileUtils {
public:
    /// How writeFile writes.
    enum class WriteMode {
        kDirect,     ///< truncate and write in place
        kCrashSafe,  ///< write "<path>.XXXXXX.tmp" (unique per write) beside it, fsync, rename over, fsync
                     ///< the folder
    };

    struct DirectoryEntry {
        std::string name;  ///< the entry's name, without the folder
        bool isDirectory = false;
        bool operator==(const DirectoryEntry& other) const = default;
    };

    static FileUtils* getInstance();
    /// Drops the singleton; the next getInstance starts with default settings.
    static void destroyInstance();

    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // Asset roots. Each root is kept ending with "/"; relative roots are taken
    // relative to the working directory. With no roots set, relative content
    // paths resolve against the working directory.
    void setSearchPaths(const std::vector<std::string>& roots);
    /// Adds a root at the end (or the front); a root already listed moves there.
    void addSearchPath(const std::string& root, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    /// The path of `filename` in the first root where it exists (file or
    /// folder). Absolute paths are returned unchanged. Empty, with a log line,
    /// when it is found nowhere or leaves its root.
    std::string fullPathForFilename(const std::string& filename) const;
    /// True when `path` (relative: in some root; absolute: as given) is a
    /// regular file, or a folder for isDirectoryExist. Logs nothing.
    bool isFileExist(const std::string& path) const;
    bool isDirectoryExist(const std::string& path) const;

    /// The whole file, from the first root that has a file of that name (or
    /// the absolute path); a null Data (and one log line) when it is missing,
    /// refused or cannot be read.
    Data getFileData(const std::string& path) const;
    /// The whole file as text; empty when it is missing.
    std::string getStringFromFile(const std::string& path) const;

    /// Names of the entries of a folder (relative: resolved through the
    /// roots), sorted by byte order, without "." and ".."; empty when the
    /// folder cannot be opened.
    std::vector<DirectoryEntry> listDirectory(const std::string& path) const;

    // Writing. These take absolute paths (normally under getWritablePath or
    // getCachePath); a relative path is refused with a log line, so nothing
    // is ever written into the working directory or an asset root by accident.
    /// Writes `size` bytes; false (and a log line) on failure.
    bool writeFile(const std::string& path, const void* bytes, size_t size,
                   WriteMode mode = WriteMode::kDirect) const;
    bool writeStringToFile(std::string_view text, const std::string& path,
                           WriteMode mode = WriteMode::kDirect) const;
    /// Creates the folder and any missing parents (mode 0755); true when it exists afterwards.
    bool createDirectory(const std::string& path) const;
    /// Removes one file; false (and a log line) when it could not be removed.
    bool removeFile(const std::string& path) const;
    /// Renames a file, replacing `to` if it exists; false (and a log line) on failure.
    bool renameFile(const std::string& from, const std::string& to) const;

    /// The user's data folder: $XDG_DATA_HOME/varnelle/ or
    /// ~/.local/share/varnelle/, created when missing, ending with "/".
    std::string getWritablePath() const;
    /// The user's cache folder: $XDG_CACHE_HOME/varnelle/ or ~/.cache/varnelle/,
    /// created when missing, ending with "/".
    std::string getCachePath() const;

    // Test seams. The path given is the folder itself (no "varnelle/" is
    // appended); an empty path restores the XDG rule.
    void setWritablePathForTests(const std::string& path);
    void setCachePathForTests(const std::string& path);
    /// While set, a crash-safe write stops after the temporary file is written
    /// and synced and returns false, as if the process died before the rename.
    void setSimulateCrashBeforeRenameForTests(bool simulate);

    /// Fault injection: every system call of a read or a write (open, read,
    /// write, sync, close, rename, unlink, mkdir; not the existence checks)
    /// is one counted operation. The operation numbered `failAt` (1 is the
    /// next one) fails with `error`, and every later one too when `forGood`
    /// (a disk that stays full). With `killProcess` the process is killed
    /// (SIGKILL) just before that operation instead, as a phone ends an app
    /// between two steps of a save. A default plan injects nothing.
    struct FaultPlan {
        int failAt = 0;
        bool forGood = false;
        int error = 5;  // EIO
        bool killProcess = false;
    };
    void setFaultPlanForTests(const FaultPlan& plan);
    /// Operations counted since the plan was set.
    int getOperationCountForTests() const;
    /// Whether the plan has made an operation fail.
    bool hasInjectedFaultForTests() const;

    /// Normalises a relative content path ("a/./b/../c" gives "a/c"); false
    /// when a ".." would leave the root. Exposed for the path-confinement rule.
    static bool normalizeRelativePath(std::string_view path, std::string& normalized);

    // Asset faults (see the top of this file).
    using AssetFaultHandler = std::function<void(const std::string& path, const std::string& what)>;
    void setStrictAssets(bool strict);
    bool isStrictAssets() const { return strictAssets_.load(); }
    /// Runs in strict mode, on the thread that met the fault (the texture
    /// decoder's and the preloader's too); an empty handler restores the abort.
    void setAssetFaultHandler(AssetFaultHandler handler);
    /// A content path: relative, or inside one of the asset roots (user
    /// files, the settings and the photos are not assets).
    bool isAssetPath(const std::string& path) const;
    /// A reader met a fault in `path` (it has logged it already). Nothing
    /// more unless strict and `path` is an asset: then it counts and fails.
    void reportAssetFault(const std::string& path, const std::string& what) const;
    /// Faults reported in strict mode since it was switched on.
    int getAssetFaultCount() const { return assetFaults_.load(); }

private:
    FileUtils();

    enum class Kind { kAny, kFile, kDirectory };
    /// Resolves through the roots; empty when not found or refused. `refused`
    /// tells the two apart for the caller's log line.
    std::string resolve(const std::string& path, Kind kind, bool* refused) const;
    /// resolve, plus one log line when the path is refused or not found.
    std::string resolveLogged(const std::string& path, Kind kind) const;
    std::string userFolder(const char* xdgVariable, const char* homeFallback,
                           const std::string& override) const;

    mutable std::shared_mutex mutex_;
    std::vector<std::string> searchPaths_;
    std::string writablePathOverride_;
    std::string cachePathOverride_;
    bool simulateCrashBeforeRename_ = false;
    /// True (errno set) when the plan fails this operation; counts it.
    bool injectFault() const;
    bool writeAll(int fd, const void* bytes, size_t size) const;
    mutable std::mutex faultMutex_;
    FaultPlan faultPlan_;
    mutable int operationCount_ = 0;
    mutable bool injected_ = false;
    std::atomic<bool> strictAssets_{false};
    mutable std::atomic<int> assetFaults_{0};
    mutable std::mutex faultHandlerMutex_;
    AssetFaultHandler assetFaultHandler_;
};

}  // namespace stage
