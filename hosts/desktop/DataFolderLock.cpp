/*
 * Opens or makes the lock file and asks for it without waiting, telling a lock held elsewhere from
 * one that cannot be had.
 */
#include "DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace varnelle::desktop {

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

DataFolderLock::Result DataFolderLock::acquire(const std::string& folder, std::string& error) {
    if (fd_ >= 0) return Result::kLocked;
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return Result::kFailed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // The close() that follows may change errno, so the reason is kept first.
        const int reason = errno;
        ::close(fd);
        if (reason == EWOULDBLOCK) return Result::kHeldByAnother;
        error = "cannot lock " + path + ": " + std::strerror(reason);
        return Result::kFailed;
    }
    // The descriptor stays open from here on, because closing it would give the lock up.
    fd_ = fd;
    return Result::kLocked;
}

}  // namespace varnelle::desktop
