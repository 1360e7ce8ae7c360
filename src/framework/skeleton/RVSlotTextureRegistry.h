// The process-wide slot texture registry: textures registered under a name
// that atlas pages use instead of loading a picture of that name. A page's
// texture comes from here when its path is registered, else from the texture
// cache (_loadSkeletonPageTexture, the loader every skeleton atlas of the
// library binds its pages with). The registry does not retain its textures:
// whoever registers one unregisters it before the texture may go. Main (GL)
// thread only.
#pragma once

#include <string>

namespace stage {
class Texture2D;
}

/// Registers `texture` under `name` unless the name is taken (then nothing changes).
void _addSlotAttachmentTexture(const std::string& name, stage::Texture2D* texture);
/// The registered texture, or null.
stage::Texture2D* _getSlotAttachmentTexture(const std::string& name);
void _removeSlotAttachmentTexture(const std::string& name);
void _clearSlotAttachmentTexture();

/// The texture of an atlas page picture: the registered texture for `path`,
/// else the texture cache's picture (null, logged by the cache, when it does not load).
stage::Texture2D* _loadSkeletonPageTexture(const std::string& path);
