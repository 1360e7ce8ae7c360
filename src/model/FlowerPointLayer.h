// FlowerPointLayer: the flower-print dots of one nail. A tap on the layer
// stamps a dot picture where it lands; every dot is drawn into a render
// texture and masked by the nail shape (the clip sprite), so dots show only
// on the nail. Each dot has a tap area (a child layer) that removes it while
// no dot picture is chosen. The dots are retained in a list and never added
// to the scene graph; the tap areas and the render texture are children;
// the clip sprite is retained. Main (GL) thread only.
#pragma once

#include <string>

#include "framework/nodes/RVLayer.h"
#include "stage/base/Vector.h"

namespace stage {
class RenderTexture;
}
class RVSprite;

class FlowerPointLayer : public RVLayer {
public:
    /// Z-order of the render texture among the layer's children.
    static constexpr int kRenderZOrder = 100;
    /// How far beyond the nail a tap still places a dot (points).
    static constexpr float kTouchMargin = 20.0f;

    static FlowerPointLayer* create();
    ~FlowerPointLayer() override;

    /// Redraws the dots after the normal traversal when they changed.
    void visit(stage::Renderer* renderer, const stage::AffineTransform& parentTransform) override;

    /// The nail shape the dots are clipped to; null is ignored. Recreates the
    /// render texture at the sprite's size and redraws at the next frame.
    void setClipSprite(RVSprite* sprite);
    RVSprite* getClipSprite() const { return clipSprite; }
    /// The picture of new dots; null (the "none" item) disables placing and
    /// lets taps on dots remove them.
    void addPointFlowerWithImg(const char* file);
    /// The current dot picture, or null.
    const char* getFlowerFile() const { return hasFlowerFile ? flowerFile.c_str() : nullptr; }

    /// Removes every dot and clears the picture.
    void clear();
    /// Removes the newest dot; nothing without dots.
    void undo();
    /// Gives `other` this layer's dots, tap areas and picture (after clearing
    /// it); null does nothing.
    void cloneToLayer(FlowerPointLayer* other);

    /// Adds a dot of picture `file` drawn at `inPicture` (in the nail
    /// picture) with its tap area at `inLayer` (in this layer), as a tap
    /// there would; false (logged) when the picture does not load. Saved
    /// designs come back through it.
    bool placeDot(const char* file, const stage::Point& inPicture, const stage::Point& inLayer);

    /// Click handlers: the layer's own (places a dot) and a tap area's (removes its dot).
    void clickDone(stage::Node* node, void* data);
    void flowerRemoveDone(stage::Node* node, void* data);

    const stage::Vector<RVSprite*>& getDots() const { return dots; }
    const stage::Vector<RVLayer*>& getTapAreas() const { return tapAreas; }
    stage::RenderTexture* getRenderTexture() const { return renderTexture; }
    bool isDirty() const { return dirty; }

protected:
    FlowerPointLayer() = default;
    bool init() override;

private:
    void redraw();

    stage::Vector<RVSprite*> dots;     // retained, oldest first; not in the scene graph
    stage::Vector<RVLayer*> tapAreas;  // retained, index-aligned with dots; children
    std::string flowerFile;
    bool hasFlowerFile = false;
    RVSprite* clipSprite = nullptr;                 // retained
    stage::RenderTexture* renderTexture = nullptr;  // owned through the scene graph (z 100)
    bool dirty = false;
    stage::Size size;
};
