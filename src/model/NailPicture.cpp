/*
 * Draws nodes straight into the open render texture; masking is one such draw with the mask's
 * blend, position and visibility swapped in and then restored.
 */
#include "model/NailPicture.h"

#include "stage/nodes/Sprite.h"
#include "stage/render/Renderer.h"

namespace nail_picture {

void draw(stage::Node* node) {
    if (node) node->visit(stage::Renderer::getCurrent(), stage::AffineTransform::IDENTITY);
}

void mask(stage::Sprite* mask, const stage::Point& position) {
    if (!mask) return;
    stage::BlendFunc blend = mask->getBlendFunc();
    stage::Point saved = mask->getPosition();
    bool visible = mask->isVisible();
    // Scales what is already drawn by the mask's alpha: 0.8 under 0.5 becomes 0.4.
    mask->setBlendFunc(kMaskBlend);
    mask->setPosition(position);
    mask->setVisible(true);
    draw(mask);
    mask->setVisible(visible);
    mask->setPosition(saved);
    mask->setBlendFunc(blend);
}

}  // namespace nail_picture
