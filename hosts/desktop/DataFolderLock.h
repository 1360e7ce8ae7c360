// Holds an exclusive lock on the game's data folder for the life of the
// program, so a second copy started on the same folder (children double-click
// icons) can say the game is already running instead of writing the same
// settings store at the same time. The lock is an advisory flock(2) on a
// small file in the folder; the system drops it when the process ends, however
// it ends. Main thread only.
#pragma once

#include <string>

namespace varnelle::desktop {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "varnelle.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    enum class Result { kLocked, kHeldByAnother, kFailed };
    /// Takes the lock on `folder` (made when missing). kFailed when the lock
    /// file cannot be made at all (the reason is in `error`).
    Result acquire(const std::string& folder, std::string& error);
    bool isHeld() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace varnelle::desktop
