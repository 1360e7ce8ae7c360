/*
 * Finds assets in an ordered list of search roots, reads and lists them, and writes, renames and
 * removes files at absolute paths. Relative names pass through resolve, which cleans them and
 * tries the roots in order; the methods that change the disk refuse relative paths. Failed lookups
 * and reads are logged and go to reportAssetFault, which acts only in strict mode. mutex_ guards
 * the roots, the folder overrides and the crash switch, while the fault handler and the fault plan
 * have mutexes of their own. Many system calls are preceded by injectFault, so tests can make a
 * chosen one fail.
 */
#include "stage/services/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "stage/base/Log.h"

namespace stage {

namespace {

const char* const kTag = "FileUtils";

// Built on first use. getInstance and destroyInstance lock it before touching instanceSlot, so it
// is constructed earlier and destroyed later than the slot.
std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}

std::unique_ptr<FileUtils>& instanceSlot() {
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

// Follows symbolic links, so a link reports the kind of its target. `mode` is written only on
// success.
bool statKind(const std::string& path, mode_t* mode) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    *mode = st.st_mode;
    return true;
}

}  // namespace

// Counts one operation and decides whether it fails. With failAt 3 the third call fails and the
// fourth succeeds; with forGood also set, every call from the third on fails. On failure errno is
// set as a real system call would, so callers take their normal error path. Callers must test it
// before the real call, which is then skipped.
bool FileUtils::injectFault() const {
    std::lock_guard<std::mutex> lock(faultMutex_);
    if (faultPlan_.failAt <= 0) return false;
    ++operationCount_;
    const bool fail =
        operationCount_ == faultPlan_.failAt || (faultPlan_.forGood && operationCount_ > faultPlan_.failAt);
    if (!fail) return false;
    // SIGKILL cannot be caught, so no cleanup runs and the disk stays exactly as it was before
    // this operation.
    if (faultPlan_.killProcess) ::kill(::getpid(), SIGKILL);
    injected_ = true;
    errno = faultPlan_.error;
    return true;
}

// The count restarts with each plan, so failAt is relative to this call.
void FileUtils::setFaultPlanForTests(const FaultPlan& plan) {
    std::lock_guard<std::mutex> lock(faultMutex_);
    faultPlan_ = plan;
    operationCount_ = 0;
    injected_ = false;
}

// Operations are counted only while failAt is above 0; to measure a sequence without failing it,
// set failAt higher than the sequence can reach.
int FileUtils::getOperationCountForTests() const {
    std::lock_guard<std::mutex> lock(faultMutex_);
    return operationCount_;
}

bool FileUtils::hasInjectedFaultForTests() const {
    std::lock_guard<std::mutex> lock(faultMutex_);
    return injected_;
}

// Loops because write may accept fewer bytes than asked: if 4 of 10 land, p moves on by 4 and 6
// remain. A size of 0 succeeds without any write.
bool FileUtils::writeAll(int fd, const void* bytes, size_t size) const {
    const char* p = static_cast<const char*>(bytes);
    while (size > 0) {
        if (injectFault()) {
            // As a filling disk does: part of the bytes land, then the write fails.
            const int error = errno;
            // Of 10 remaining bytes 5 are written; a single byte is not written at all. The write
            // may change errno, so the injected value is put back afterwards.
            if (size > 1 && ::write(fd, p, size / 2) < 0) return false;
            errno = error;
            return false;
        }
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            // Interrupted by a signal before anything was written, so the same range is tried
            // again.
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

namespace {

// "/a/b" gives "/a", "/a" gives "/" and a bare name gives ".".
std::string parentFolder(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Takes HOME only if it is absolute, then the user database, then /tmp, so the result is always
// absolute. pw_dir points into the local buffer and is copied into the returned string before the
// buffer goes.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    struct passwd pw;
    struct passwd* result = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &result) == 0 && result && result->pw_dir &&
        result->pw_dir[0] == '/') {
        return result->pw_dir;
    }
    return "/tmp";
}

}  // namespace

FileUtils::FileUtils() {
    const char* strict = std::getenv("VARNELLE_STRICT_ASSETS");
    // Unset, empty and "0" leave the setting alone; any other text, even "false", turns strict
    // mode on.
    if (strict && *strict && std::strcmp(strict, "0") != 0) strictAssets_ = true;
}

void FileUtils::setStrictAssets(bool strict) {
    strictAssets_ = strict;
    // The count restarts, so it covers only faults since the last switch.
    assetFaults_ = 0;
}

void FileUtils::setAssetFaultHandler(AssetFaultHandler handler) {
    std::lock_guard<std::mutex> lock(faultHandlerMutex_);
    assetFaultHandler_ = std::move(handler);
}

// Any non-empty relative path counts as an asset; an absolute one only if it starts with a search
// root. Roots are stored with a trailing slash, so "/data/assets/" does not match
// "/data/assets2/x". Takes mutex_, so callers must not hold it.
bool FileUtils::isAssetPath(const std::string& path) const {
    if (path.empty()) return false;
    if (!isAbsolute(path)) return true;
    std::shared_lock lock(mutex_);
    for (const std::string& root : searchPaths_) {
        if (path.compare(0, root.size(), root) == 0) return true;
    }
    return false;
}

// Does nothing outside strict mode or for paths that are not assets. Otherwise the fault is
// counted and logged and the handler decides what follows; with no handler the process aborts.
void FileUtils::reportAssetFault(const std::string& path, const std::string& what) const {
    if (!strictAssets_ || !isAssetPath(path)) return;
    ++assetFaults_;
    log(kLogError, kTag, "strict assets: %s %s", path.c_str(), what.c_str());
    AssetFaultHandler handler;
    {
        std::lock_guard<std::mutex> lock(faultHandlerMutex_);
        // Copied so that the handler runs without the lock; a handler that sets another handler
        // would otherwise deadlock.
        handler = assetFaultHandler_;
    }
    if (handler) {
        handler(path, what);
        return;
    }
    std::fprintf(stderr, "varnelle: strict assets: %s %s\n", path.c_str(), what.c_str());
    std::abort();
}

FileUtils* FileUtils::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new FileUtils());
    return slot.get();
}

void FileUtils::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    // Pointers from earlier getInstance calls are dangling after this; the next getInstance builds
    // a new object with default settings.
    instanceSlot().reset();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& roots) {
    std::unique_lock lock(mutex_);
    searchPaths_.clear();
    for (const std::string& root : roots) {
        // The slash lets resolve append a relative name directly and keeps the prefix test in
        // isAssetPath on whole folder names. List order is search priority.
        if (!root.empty()) searchPaths_.push_back(withTrailingSlash(root));
    }
}

void FileUtils::addSearchPath(const std::string& root, bool front) {
    if (root.empty()) return;
    std::unique_lock lock(mutex_);
    // Normalized before the erase so that "/b" finds the stored "/b/": adding "/b" in front of
    // "/a/", "/b/" gives "/b/", "/a/".
    std::string normalized = withTrailingSlash(root);
    // A root already in the list moves to the new place rather than appear twice.
    std::erase(searchPaths_, normalized);
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), normalized);
    } else {
        searchPaths_.push_back(normalized);
    }
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::shared_lock lock(mutex_);
    // Returns a copy, which stays valid when another thread changes the list.
    return searchPaths_;
}

// Works on the text alone, without looking at the disk. "a/./b//../c" becomes "a/c"; "a/../../x"
// returns false because the second ".." has nothing left to remove. On false `normalized` is
// unchanged. The parts are views into `path`, so `normalized` must not be the string behind it.
bool FileUtils::normalizeRelativePath(std::string_view path, std::string& normalized) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        std::string_view part = path.substr(start, slash - start);
        if (part == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    normalized.clear();
    for (std::string_view part : parts) {
        if (!normalized.empty()) normalized.push_back('/');
        normalized.append(part);
    }
    return true;
}

// Returns the first existing candidate of the wanted kind, or an empty string. `refused` tells a
// name that is not allowed from one that was merely not found. Nothing is logged here; that is
// left to resolveLogged and the other callers.
std::string FileUtils::resolve(const std::string& path, Kind kind, bool* refused) const {
    if (refused) *refused = false;
    if (path.empty()) return std::string();
    // The system would stop reading at a zero byte, after the checks below
    // had seen the whole name: "..\0/x" would name the root's parent.
    if (path.find('\0') != std::string::npos) {
        if (refused) *refused = true;
        return std::string();
    }
    auto matches = [kind](const std::string& candidate) {
        mode_t mode = 0;
        if (!statKind(candidate, &mode)) return false;
        switch (kind) {
            case Kind::kFile:
                return S_ISREG(mode);
            case Kind::kDirectory:
                return S_ISDIR(mode);
            case Kind::kAny:
                return true;
        }
        return false;
    };
    // Absolute paths skip both the roots and the normalization and are returned as given.
    if (isAbsolute(path)) return matches(path) ? path : std::string();

    std::string relative;
    if (!normalizeRelativePath(path, relative)) {
        if (refused) *refused = true;
        return std::string();
    }
    std::shared_lock lock(mutex_);
    if (searchPaths_.empty()) {
        // With no roots, names are relative to the working directory; "a/.." normalizes to nothing
        // and then means that directory itself.
        std::string candidate = relative.empty() ? std::string(".") : relative;
        return matches(candidate) ? candidate : std::string();
    }
    // The order decides: with roots "/a/" and "/b/", "x.png" comes from "/b/" only if "/a/" has no
    // match.
    for (const std::string& root : searchPaths_) {
        std::string candidate = root + relative;
        if (matches(candidate)) return candidate;
    }
    return std::string();
}

std::string FileUtils::resolveLogged(const std::string& path, Kind kind) const {
    if (path.empty()) {
        log(kLogDebug, kTag, "empty file name");
        return std::string();
    }
    bool refused = false;
    // resolve has released mutex_ by the time it returns, which reportAssetFault needs because
    // isAssetPath locks it again.
    std::string full = resolve(path, kind, &refused);
    if (refused) {
        log(kLogWarn, kTag, "refused %s: the path leaves its asset root", path.c_str());
        reportAssetFault(path, "is refused: it leaves its asset root");
    } else if (full.empty()) {
        log(kLogWarn, kTag, "not found: %s", path.c_str());
        reportAssetFault(path, "is missing");
    }
    return full;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    // Returned without checking that anything exists there.
    if (isAbsolute(filename)) return filename;
    return resolveLogged(filename, Kind::kAny);
}

bool FileUtils::isFileExist(const std::string& path) const {
    // Uses resolve rather than resolveLogged, so asking about a missing file neither logs nor
    // counts as a strict-mode fault.
    return !resolve(path, Kind::kFile, nullptr).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    return !resolve(path, Kind::kDirectory, nullptr).empty();
}

Data FileUtils::getFileData(const std::string& path) const {
    // A folder of the same name in an earlier root does not hide the file.
    // (An absolute path with a zero byte goes through resolve to be refused.)
    const bool plainAbsolute = isAbsolute(path) && path.find('\0') == std::string::npos;
    std::string full = plainAbsolute ? path : resolveLogged(path, Kind::kFile);
    if (full.empty()) return Data();  // already logged
    // An injected failure leaves fd at -1 with errno set, so the message below fits both cases.
    int fd = injectFault() ? -1 : ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        log(kLogWarn, kTag, "cannot open %s: %s", full.c_str(), std::strerror(errno));
        reportAssetFault(full, "cannot be opened");
        return Data();
    }
    struct stat st;
    // Checks the open descriptor rather than the path, so the test applies to the very file that
    // is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        log(kLogWarn, kTag, "not a regular file: %s", full.c_str());
        reportAssetFault(full, "is not a regular file");
        ::close(fd);
        return Data();
    }
    ByteVector bytes;
    // The extra byte leaves room for the zero that Data appends. The size is only a hint: the loop
    // reads until end of file, so a file that grows or shrinks meanwhile is still read to its end.
    bytes.reserve(static_cast<size_t>(st.st_size) + 1);
    char buffer[65536];
    for (;;) {
        ssize_t n = injectFault() ? -1 : ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            log(kLogWarn, kTag, "cannot read %s: %s", full.c_str(), std::strerror(errno));
            reportAssetFault(full, "cannot be read");
            ::close(fd);
            return Data();
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return Data::fromBytes(std::move(bytes));
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    // The text is a view into the temporary Data and must be copied into the string before this
    // statement ends.
    return std::string(getFileData(path).getText());
}

std::vector<FileUtils::DirectoryEntry> FileUtils::listDirectory(const std::string& path) const {
    std::vector<DirectoryEntry> entries;
    // Only the first root that has the folder is listed; the contents of several roots are not
    // merged.
    std::string folder = resolve(path, Kind::kDirectory, nullptr);
    if (folder.empty()) {
        log(kLogDebug, kTag, "listDirectory: no folder %s", path.c_str());
        return entries;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        log(kLogWarn, kTag, "listDirectory: cannot open %s: %s", folder.c_str(), std::strerror(errno));
        return entries;
    }
    std::string prefix = withTrailingSlash(folder);
    while (struct dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        mode_t mode = 0;
        bool isDir = entry->d_type == DT_DIR;
        // Some file systems do not report a type, and a link reports only that it is a link, so
        // both need a stat. A link to a folder counts as a folder, a broken link does not.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            isDir = statKind(prefix + name, &mode) && S_ISDIR(mode);
        }
        entries.push_back({std::move(name), isDir});
    }
    ::closedir(dir);
    // readdir gives no fixed order; sorting by name makes the result repeatable.
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return entries;
}

// A direct write truncates the target and fills it in place. A crash-safe write fills a temporary
// file beside the target, syncs it, renames it over the target and then syncs the folder, so a
// reader sees either the old content or the new. That order must stay as it is.
bool FileUtils::writeFile(const std::string& path, const void* bytes, size_t size, WriteMode mode) const {
    if (!isAbsolute(path)) {
        log(kLogWarn, kTag, "writeFile: refused relative path %s", path.c_str());
        return false;
    }
    const bool crashSafe = mode == WriteMode::kCrashSafe;
    std::string target = path;
    int fd = -1;
    if (injectFault()) {
        // (counted as the open)
    } else if (crashSafe) {
        // A name of its own for every write: two processes (or two writes)
        // never share, truncate or rename each other's temporary file.
        target = path + ".XXXXXX.tmp";
        // The 4 is the length of ".tmp", which follows the six X characters; they are replaced
        // inside target, so target then holds the real name. Being in the same folder, the file
        // can be renamed without crossing file systems.
        fd = ::mkostemps(target.data(), 4, O_CLOEXEC);
        // mkostemps creates the file readable by its owner only.
        if (fd >= 0) ::fchmod(fd, 0644);
    } else {
        fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    if (fd < 0) {
        log(kLogWarn, kTag, "writeFile: cannot create %s: %s", target.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, bytes, size);
    // The data must reach the disk before the rename; otherwise a power loss could leave the final
    // name pointing at missing content.
    if (ok && crashSafe) ok = !injectFault() && ::fsync(fd) == 0;
    // Kept because the close that follows may overwrite errno.
    int savedErrno = errno;
    // A failing close still releases the descriptor.
    if (::close(fd) != 0 || (ok && injectFault())) {
        // The close error is taken only if all went well before, so a full disk is still reported
        // as the cause.
        if (ok) savedErrno = errno;
        ok = false;
    }
    if (!ok) {
        log(kLogWarn, kTag, "writeFile: cannot write %s: %s", target.c_str(), std::strerror(savedErrno));
        // Nothing half-written stays behind (a direct write has lost the old
        // content already; a crash-safe one keeps it untouched).
        ::unlink(target.c_str());
        return false;
    }
    if (!crashSafe) return true;

    bool simulateCrash;
    {
        std::shared_lock lock(mutex_);
        // Copied under the lock, so no lock is held during the rename and the syncs.
        simulateCrash = simulateCrashBeforeRename_;
    }
    // Returns with the finished temporary file still on disk and the target untouched, the state a
    // real crash at this point would leave.
    if (simulateCrash) {
        log(kLogDebug, kTag, "writeFile: simulated crash before renaming %s", target.c_str());
        return false;
    }
    if (injectFault() || ::rename(target.c_str(), path.c_str()) != 0) {
        log(kLogWarn, kTag, "writeFile: cannot rename %s: %s", target.c_str(), std::strerror(errno));
        ::unlink(target.c_str());
        return false;
    }
    // The rename is durable only once the folder's entry is on disk too.
    int dirFd = ::open(parentFolder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so failing to open the folder does not turn the result
    // into a failure.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool FileUtils::writeStringToFile(std::string_view text, const std::string& path, WriteMode mode) const {
    return writeFile(path, text.data(), text.size(), mode);
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (!isAbsolute(path)) {
        log(kLogWarn, kTag, "createDirectory: refused relative path %s", path.c_str());
        return false;
    }
    mode_t mode = 0;
    // An existing folder counts as success, so callers may call this every time.
    if (statKind(path, &mode)) {
        if (S_ISDIR(mode)) return true;
        log(kLogWarn, kTag, "createDirectory: %s exists and is not a folder", path.c_str());
        return false;
    }
    // Create each missing level in turn, from the top.
    std::string partial;
    // Starts after the leading slash: "/a/b" is handled as "/a", then "/a/b".
    size_t start = 1;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        partial = path.substr(0, slash);
        // Existing levels are skipped without mkdir, which may answer EACCES
        // rather than EEXIST for folders the user may not write to.
        bool exists = statKind(partial, &mode) && S_ISDIR(mode);
        // EEXIST is accepted because another process may create the level between the stat and the
        // mkdir. If what exists is not a folder, a deeper mkdir or the final check fails.
        if (!exists && (injectFault() || ::mkdir(partial.c_str(), 0755) != 0) && errno != EEXIST) {
            log(kLogWarn, kTag, "createDirectory: cannot create %s: %s", partial.c_str(),
                std::strerror(errno));
            return false;
        }
        start = slash + 1;
    }
    return statKind(path, &mode) && S_ISDIR(mode);
}

bool FileUtils::removeFile(const std::string& path) const {
    if (!isAbsolute(path)) {
        log(kLogWarn, kTag, "removeFile: refused relative path %s", path.c_str());
        return false;
    }
    // A file that was not there also gives false, like any other failure.
    if (injectFault() || ::unlink(path.c_str()) != 0) {
        log(kLogDebug, kTag, "removeFile: cannot remove %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    if (!isAbsolute(from) || !isAbsolute(to)) {
        log(kLogWarn, kTag, "renameFile: refused relative path %s or %s", from.c_str(), to.c_str());
        return false;
    }
    // Replaces an existing `to` in one step, but fails if the two paths are on different file
    // systems. The folder is not synced here, unlike in writeFile.
    if (injectFault() || ::rename(from.c_str(), to.c_str()) != 0) {
        log(kLogWarn, kTag, "renameFile: cannot rename %s to %s: %s", from.c_str(), to.c_str(),
            std::strerror(errno));
        return false;
    }
    return true;
}

// Builds a per-user folder path ending in a slash and creates it if needed. An override is used as
// it is; otherwise the program's own subfolder is added to the XDG folder or, without a valid one,
// to the home folder plus `homeFallback`.
std::string FileUtils::userFolder(const char* xdgVariable, const char* homeFallback,
                                  const std::string& override) const {
    std::string base;
    if (!override.empty()) {
        base = withTrailingSlash(override);
    } else {
        // Relative XDG values are invalid and ignored.
        const char* xdg = std::getenv(xdgVariable);
        std::string root = (xdg && xdg[0] == '/') ? std::string(xdg) : homeFolder() + homeFallback;
        base = withTrailingSlash(root) + "varnelle/";
    }
    // A failure is only logged and the path is returned anyway, so the caller notices at its first
    // write.
    if (!createDirectory(base.substr(0, base.size() - 1))) {
        log(kLogWarn, kTag, "cannot create the folder %s", base.c_str());
    }
    return base;
}

std::string FileUtils::getWritablePath() const {
    std::string override;
    {
        std::shared_lock lock(mutex_);
        // Copied so that the lock is released before userFolder touches the disk.
        override = writablePathOverride_;
    }
    return userFolder("XDG_DATA_HOME", "/.local/share", override);
}

std::string FileUtils::getCachePath() const {
    std::string override;
    {
        std::shared_lock lock(mutex_);
        override = cachePathOverride_;
    }
    return userFolder("XDG_CACHE_HOME", "/.cache", override);
}

void FileUtils::setWritablePathForTests(const std::string& path) {
    std::unique_lock lock(mutex_);
    // Takes effect at the next getWritablePath, since the path is worked out anew on each call; an
    // empty string restores the normal folder.
    writablePathOverride_ = path;
}

void FileUtils::setCachePathForTests(const std::string& path) {
    std::unique_lock lock(mutex_);
    cachePathOverride_ = path;
}

void FileUtils::setSimulateCrashBeforeRenameForTests(bool simulate) {
    std::unique_lock lock(mutex_);
    // Stays on for all later crash-safe writes until it is switched off; direct writes ignore it.
    simulateCrashBeforeRename_ = simulate;
}

}  // namespace stage
