// Feeds arbitrary text to the layout loader as a layout file: whatever the
// text holds, building the node tree must not crash or leak. Each input is
// written to a scratch folder that is the only asset root, loaded, looked up
// a little, and dropped with every cache it filled.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "framework/loading/RVLayerJson.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/nodes/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "widgets/RVScrollLayer.h"

namespace {
std::string g_root;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    g_root = fuzz::makeScratchRoot("layoutfuzz");
    RVScrollLayer::registerLayoutKinds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeInput(g_root + "layout.json", data, size);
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
