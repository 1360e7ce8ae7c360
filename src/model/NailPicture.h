// Drawing helpers for the nail pictures: drawing a node into the render
// texture that is open (at its own position, no parent transform), and
// masking what was drawn by the nail shape. Main (GL) thread only, between
// a render texture's begin and end.
#pragma once

#include "stage/base/Color.h"
#include "stage/base/Geometry.h"

namespace stage {
class Node;
class Sprite;
}  // namespace stage

namespace nail_picture {

/// (zero, source-alpha): keeps what is drawn only where the mask is opaque.
inline const stage::BlendFunc kMaskBlend{stage::kBlendZero, stage::kBlendSrcAlpha};

/// Draws `node` into the open render texture at its own position.
void draw(stage::Node* node);
/// Draws `mask` at `position` with the mask blend, then gives it back its
/// position and blend: the picture keeps only the pixels under the mask.
void mask(stage::Sprite* mask, const stage::Point& position);

}  // namespace nail_picture
