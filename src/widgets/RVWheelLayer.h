// RVWheelLayer: items arranged as spokes of a wheel around the centre of the
// layer's content area. The player turns the wheel by dragging around its
// centre; a quick flick carries it a little further, and it always settles
// within [-totalAngle, 0] degrees. Tapping an item selects it: its content
// slides outwards along the spoke and the wheel turns until that spoke points
// up. Spokes more than a full turn away are hidden. Angles are degrees,
// clockwise positive, like node rotation; the logical rotation is not reduced
// to one turn, the node's rotation is. Items are retained, spokes are
// children; the click handler's target is not retained. Main (GL) thread only.
#pragma once

#include <cstdint>

#include "framework/nodes/RVLayer.h"
#include "stage/base/Vector.h"
#include "widgets/RVWheelItem.h"

class RVWheelLayer : public RVLayer {
public:
    /// The tag of the selection slide on an item's content.
    static constexpr int kSelectActionTag = 3256;
    /// A release quicker than this (ms) and longer than kFlickDistance (points) is a flick.
    static constexpr int64_t kFlickMillis = 300;
    static constexpr float kFlickDistance = 30.0f;
    /// Degrees a flick adds per point per millisecond of the release.
    static constexpr float kFlickFactor = 20.0f;

    /// An empty wheel covering the window, centred on its position.
    static RVWheelLayer* create();
    ~RVWheelLayer() override;

    /// Lays the items out as spokes `angleStep` degrees apart, spoke 0
    /// pointing up; each content gets the pressed look and selects on a tap.
    void initWithItems(const stage::Vector<RVWheelItem*>& items, float angleStep, uint8_t pressedOpacity,
                       const stage::Color3B& pressedColor, float selectedOffset);
    /// The handler called after an item is selected by a tap (node, touch).
    /// This is the wheel's own item handler: the wheel itself never becomes
    /// clickable. A null target keeps the current one.
    void setOnClick(stage::Ref* target, SEL_RVTouchHandler handler);

    /// Slides the previous selection back and item i out, and turns spoke i
    /// up; an index outside the list only deselects.
    void setSelectedItem(int i);
    int getSelectedItem() const { return selectedItem; }
    int getPrevSelectedItem() const { return prevSelectedItem; }

    /// Turns to `angle` (ease-sine-out over `duration` seconds when animated).
    void rotateTo(float angle, bool animated, float duration);
    float getCurrentRotate() const { return currentRotate; }
    static float normalRotate(float angle);
    /// The clockwise angle (degrees, 0..360) of a parent-space point around the wheel's position.
    float getWheelLayerPointDegree(const stage::Point& point);
    /// Shows the spokes whose rotation lies within one turn of the top at wheel rotation `rotate`.
    void resetItemsVisible(int rotate);

    const stage::Vector<RVWheelItem*>& getItems() const { return items; }
    int getItemCount() const { return static_cast<int>(items.size()); }
    /// Null when out of range.
    RVWheelItem* getItem(int i) const;
    float getAngleStep() const { return angleStep; }
    float getTotalAngle() const { return totalAngle; }
    /// The click handler of every content.
    void onItemClick(stage::Node* node, void* touch);

    // The drag around the centre (RVBase hooks).
    void doEventTouchAble(stage::Node* node, void* data) override;
    bool doEventWillMoveTo(stage::Node* node, void* data) override;
    void doEventMoveEnded(stage::Node* node, void* data) override;

protected:
    RVWheelLayer() = default;
    bool init() override;
    /// The angle of a touch's location in the parent's space.
    float touchAngle(void* touch);

    float startRotate = 0;
    float touchDegree = 0;
    stage::Vector<RVWheelItem*> items;  // retained
    int prevSelectedItem = -1;
    int selectedItem = -1;
    float selectedOffset = 50;
    float angleStep = 0;
    float totalAngle = 0;
    float currentRotate = 0;
    /// The angle of the finger at the previous move, and how far it has turned
    /// since the touch began: crossing 0/360 must not count as a full turn.
    float lastTouchDegree = 0;
    float turnedDegrees = 0;
    RVHandlerTarget itemHandlers;
    SEL_RVTouchHandler onItemClicked = nullptr;
};
