// Feeds arbitrary bytes to the particle system as its description file, and
// runs the emitter for a few frames with whatever numbers it holds. Inputs
// that start like gzip or zlib data are taken as the picture a description
// carries inside it instead: they are base64-encoded into a fixed
// description, so the inflater and the picture decoder behind it are reached
// without the fuzzer having to learn base64 first.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/particles/ParticleSystem.h"
#include "stage/render/TextureCache.h"
#include "stage/services/Base64.h"

namespace {

std::string g_root;

bool looksCompressed(const uint8_t* data, size_t size) {
    if (size < 2) return false;
    const bool gzip = data[0] == 0x1F && data[1] == 0x8B;
    const bool zlib = (data[0] & 0x0F) == 8 && ((data[0] << 8) | data[1]) % 31 == 0;
    return gzip || zlib;
}

std::string describeEmbedded(const uint8_t* data, size_t size) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>maxParticles</key><integer>40</integer>"
           "<key>particleLifespan</key><real>1.5</real>"
           "<key>speed</key><real>90</real>"
           "<key>startParticleSize</key><real>12</real>"
           "<key>textureImageData</key><string>" +
           stage::Base64::encode(stage::ByteVector(data, data + size)) + "</string></dict></plist>\n";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    g_root = fuzz::makeScratchRoot("particlefuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (looksCompressed(data, size)) {
        const std::string text = describeEmbedded(data, size);
        fuzz::writeInput(g_root + "particle.plist", reinterpret_cast<const uint8_t*>(text.data()),
                         text.size());
    } else {
        fuzz::writeInput(g_root + "particle.plist", data, size);
    }
    if (stage::ParticleSystem* system = stage::ParticleSystem::create("particle.plist")) {
        for (int frame = 0; frame < 8; ++frame) system->update(1.0f / 60);
        system->stopSystem();
        system->update(1.0f / 60);
    }
    stage::AutoreleasePool::getInstance()->drain();
    stage::TextureCache::getInstance()->removeAllTextures();
    return 0;
}
