// DesignSnapshot: the bridge between the live hands and a DesignDocument.
// capture reads both model layers (and the scene's theme, skin and current
// hand) into a document and the pictures it names: the paintings, the
// composed nails and the nail wraps as read back from their textures, and a
// small thumbnail. restore rebuilds two freshly made model layers from a
// document and its pictures, undo history aside. Both read and write GL
// textures, so both run on the main (GL) thread; the pictures they pass are
// plain pixels that any thread may encode or decode.
#pragma once

#include "model/DesignDocument.h"
#include "model/DesignStore.h"

namespace stage {
class Node;
class Texture2D;
}  // namespace stage
class ModelLayer;

namespace design_snapshot {

struct Scene {
    std::string theme;
    std::string background;
    /// Drawn under the hand in the thumbnail (the scene's background), or null.
    stage::Node* backdrop = nullptr;
    int skin = 0;
    int currentHand = 1;
};

struct Capture {
    DesignDocument document;
    DesignStore::Pictures pictures;
};

/// Thumbnails are this fraction of the window's width and height.
constexpr float kThumbnailScale = 0.25f;

/// The design of `left` (tag 1) and `right` (tag 2); with `thumbnail`, a
/// picture of the current hand drawn at kThumbnailScale.
Capture capture(ModelLayer* left, ModelLayer* right, const Scene& scene, bool thumbnail);

/// Rebuilds the two hands (fresh from the same content as the captured
/// ones) from `document`; what no longer fits the content (a category whose
/// sprites changed in number, a painting of another size) is left as it is,
/// with a log line. The delegates hear of nothing while it runs but, for a
/// hand left on a nail's page, the turn to it and its current sticker.
void restore(const DesignDocument& document, const DesignStore::Pictures& pictures, ModelLayer* left,
             ModelLayer* right);

/// A texture of a stored picture (premultiplied, rows top-down), autoreleased; null when empty.
stage::Texture2D* makeTexture(const DesignStore::Picture& picture);

}  // namespace design_snapshot
