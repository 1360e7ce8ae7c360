// Feeds arbitrary bytes to the settings store as its file on disk. Loading
// must never fail hard: a corrupt file reads as defaults (and is moved
// aside). Whatever was read, a value set and flushed must come back after
// the store is made again from the file it wrote.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "stage/services/UserDefault.h"

namespace {
std::string g_root;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    g_root = fuzz::makeScratchRoot("userdefaultfuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = stage::UserDefault::getFilePath();
    std::remove((path + ".corrupt").c_str());
    fuzz::writeInput(path, data, size);
    stage::UserDefault::destroyInstance();
    stage::UserDefault* settings = stage::UserDefault::getInstance();
    for (const char* key : {"_firstRun", "volume", "name", "level", "music"}) {
        (void)settings->getBoolForKey(key, true);
        (void)settings->getIntegerForKey(key, 7);
        (void)settings->getFloatForKey(key, 0.5f);
        (void)settings->getDoubleForKey(key, 0.25);
        (void)settings->getStringForKey(key, "none");
    }
    settings->setIntegerForKey("fuzz-mark", 4242);
    settings->setStringForKey("fuzz-text", "a<b&c");
    if (!settings->flush()) std::abort();
    stage::UserDefault::destroyInstance();
    settings = stage::UserDefault::getInstance();
    if (settings->getIntegerForKey("fuzz-mark", 0) != 4242 ||
        settings->getStringForKey("fuzz-text", "") != "a<b&c")
        std::abort();
    stage::UserDefault::destroyInstance();
    return 0;
}
