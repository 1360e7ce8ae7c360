// GeometryLayer: the sticker layer of one nail. It keeps its stickers
// (RVSprites) in stacking order, hands a touch to the topmost sticker under
// the finger and brings that one to the top, and runs the spin, zoom and
// delete commands of the scene's sticker buttons on the current sticker (the
// last one). Stickers can only be dragged through this layer: they are
// movable only while it passes them a touch. The stickers are children (and
// retained in the list); the delegate is not retained. Main (GL) thread only.
#pragma once

#include "model/GeometryLayerDelegate.h"
#include "stage/base/Vector.h"
#include "stage/core/Layer.h"

class RVSprite;

class GeometryLayer : public stage::Layer {
public:
    /// Stacking z-order of every sticker.
    static constexpr int kStickerZOrder = 10;
    /// Spin: one turn in this many seconds.
    static constexpr float kTurnSeconds = 10.0f;
    /// Zoom limits and seconds per scale unit.
    static constexpr float kMaxScale = 3.0f;
    static constexpr float kMinScale = 0.1f;
    static constexpr float kZoomInSecondsPerUnit = 4.0f;
    static constexpr float kZoomOutSecondsPerUnit = 6.0f;

    static GeometryLayer* create();
    bool init() override;
    ~GeometryLayer() override;

    /// Adds a sticker (an RVSprite; other nodes are refused with a log line)
    /// with z-order 10 whatever z is asked for; it becomes the current one
    /// and the delegate is told.
    void addChild(stage::Node* child) override;
    void addChild(stage::Node* child, int zOrder) override;
    void addChild(stage::Node* child, int zOrder, int tag) override;

    /// Registers as a targeted handler of priority 0 that swallows the touches it takes.
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchMoved(stage::Touch* touch) override;
    void onTouchEnded(stage::Touch* touch) override;
    void onTouchCancelled(stage::Touch* touch) override;

    /// Removes every sticker (with clean-up); the delegate is not told.
    void clear();
    /// Replaces `other`'s stickers by copies of these (without handlers),
    /// bottom first; null does nothing.
    void cloneToAnother(GeometryLayer* other);

    // Commands on the current sticker; each does nothing without one.
    void ccwRotateCurrentOperatingSprites();
    void cwCurrentOperatingSprites();
    void zoominCurrentOperatingSprites();
    void zoomoutCurrentOperatingSprites();
    void delteCurrentOperatingSprites();
    void stopActions();

    void setDelegate(GeometryLayerDelegate* d) { delegate = d; }
    GeometryLayerDelegate* getDelegate() const { return delegate; }
    /// The stickers, bottom first.
    const stage::Vector<RVSprite*>& getStickers() const { return stickers; }
    RVSprite* getCurrentSprite() const { return currentSprite; }

    /// Whether the layer takes touches at all; owners set it directly.
    bool touchActive = false;

protected:
    GeometryLayer() = default;

private:
    void tellDelegate(RVSprite* sprite);

    stage::Vector<RVSprite*> stickers;          // retained, bottom first
    RVSprite* currentSprite = nullptr;          // not retained: one of the stickers
    RVSprite* touchedSprite = nullptr;          // not retained: the sticker holding the touch
    GeometryLayerDelegate* delegate = nullptr;  // not retained
};
