// Feeds arbitrary text to the layout loader as a layout file: whatever the
// text holds, building the node tree must not crash or leak. Each input is
// written to a scratch folder that is the only asset root, loaded, looked up
// a little, and dropped with every cache it filled.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "framework/loading/RVLayerJson.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/Log.h"
#include "stage/nodes/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "stage/services/FileUtils.h"
#include "widgets/RVScrollLayer.h"

namespace {
std::string g_root;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Malformed input is the normal case here; keep the log quiet.
    stage::setLogSink([](int, const std::string&, const std::string&) {});
    char folder[] = "/tmp/layoutfuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    g_root = folder;
    stage::FileUtils::getInstance()->setSearchPaths({g_root});
    RVScrollLayer::registerLayoutKinds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(g_root + "/layout.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    if (RVLayerJson* layer = RVLayerJson::create("layout.json")) {
        for (int i = 0; i < layer->getSubNodeCount(); ++i) {
            const char* key = layer->getSubKeyByIndex(i);
            if (layer->getSubNodeByKey(key) == nullptr) std::abort();
            layer->getSubSpriteByKey(key);
        }
        if (layer->getSubNodeCount() > 0) layer->removeSubNode(layer->getSubKeyByIndex(0), true);
        layer->playAllAnimation(true);
        layer->stopAllAnimation();
    }
    stage::AutoreleasePool::getInstance()->drain();
    stage::SpriteFrameCache::destroyInstance();
    stage::TextureCache::getInstance()->removeAllTextures();
    return 0;
}
