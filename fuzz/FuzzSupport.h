// Shared set-up of the fuzz targets: a silent log (malformed input is the
// normal case, and a log line per input slows the fuzzer ten times), a
// scratch folder made once per process as the only asset root (removed at
// exit), and writing
// an input there as a file, so each target reads it through the same entry
// point the game uses.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "stage/base/Log.h"
#include "stage/services/FileUtils.h"

namespace fuzz {

inline void quietLog() {
    stage::setLogSink([](int, const std::string&, const std::string&) {});
}

/// A fresh folder under /tmp named after the target, made the only asset
/// root and the writable folder; ends with "/".
/// The folder is removed when the process exits.
inline std::string makeScratchRoot(const char* name) {
    // A memory file system where there is one: the settings store syncs each write.
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/";
    std::string pattern = std::string(base) + name + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    static std::string made;
    made = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
    });
    std::string root = pattern + "/";
    stage::FileUtils::getInstance()->setSearchPaths({root});
    stage::FileUtils::getInstance()->setWritablePathForTests(root);
    return root;
}

inline void writeInput(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
}

}  // namespace fuzz
