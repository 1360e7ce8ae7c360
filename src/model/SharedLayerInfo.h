// SharedLayerInfo: one nail of a hand. It remembers where the nail's
// content sits on the hand page and on the finger page (placeholder
// geometry and parents), and points at the nail's content layer and what
// it holds: the paint canvas and its composed picture, the sticker layer,
// the dot layer and one sprite per other shared-layer category. The nodes
// belong to the scene graph (not retained here); only the category-sprite
// dictionary is owned. Main (GL) thread only.
#pragma once

#include <string>

#include "stage/base/Geometry.h"
#include "stage/base/Map.h"
#include "stage/base/Ref.h"

namespace stage {
class Node;
class RenderTexture;
}  // namespace stage
class FlowerPointLayer;
class GeometryLayer;
class RVCanvas;
class RVLayer;
class RVSprite;

class SharedLayerInfo : public stage::Ref {
public:
    static SharedLayerInfo* create();
    /// Releases only the category sprites.
    ~SharedLayerInfo() override;

    stage::Point handPosition;
    float handRotation = 0;
    float handScale = 0;
    int handZOrder = 0;
    stage::Point fingerPosition;
    float fingerRotation = 0;
    float fingerScale = 0;
    int fingerZOrder = 0;
    RVLayer* contentLayer = nullptr;                     // not retained: the scene graph owns it
    RVCanvas* canvas = nullptr;                          // not retained; null without a painting category
    stage::RenderTexture* canvasTexture = nullptr;       // not retained; made with the canvas
    GeometryLayer* geometryLayer = nullptr;              // not retained; null without a sticker category
    FlowerPointLayer* flowerLayer = nullptr;             // not retained; null without a dot category
    stage::Map<std::string, RVSprite*> categorySprites;  // retained, by category name
    stage::Node* handParent = nullptr;                   // not retained
    stage::Node* fingerParent = nullptr;                 // not retained

protected:
    SharedLayerInfo() = default;
};
