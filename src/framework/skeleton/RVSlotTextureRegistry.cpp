/*
 * Keeps a map from names to borrowed texture pointers, and resolves an atlas page path by asking
 * that map before the texture cache.
 */
#include "framework/skeleton/RVSlotTextureRegistry.h"

#include <map>

#include "stage/render/TextureCache.h"

namespace {

// Built on first use, so it is ready even for a call made during static initialization.
std::map<std::string, stage::Texture2D*>& registry() {
    static std::map<std::string, stage::Texture2D*> textures;  // not retained
    return textures;
}

}  // namespace

void _addSlotAttachmentTexture(const std::string& name, stage::Texture2D* texture) {
    // Null is never stored, so a null lookup result means the name is absent.
    if (texture != nullptr) registry().emplace(name, texture);
}

stage::Texture2D* _getSlotAttachmentTexture(const std::string& name) {
    auto it = registry().find(name);
    return it != registry().end() ? it->second : nullptr;
}

void _removeSlotAttachmentTexture(const std::string& name) { registry().erase(name); }

void _clearSlotAttachmentTexture() { registry().clear(); }

stage::Texture2D* _loadSkeletonPageTexture(const std::string& path) {
    if (stage::Texture2D* texture = _getSlotAttachmentTexture(path)) return texture;
    return stage::TextureCache::getInstance()->addImage(path);
}
