// RVLayer: the framework's group node, an engine layer with the RVBase touch
// behaviour. Its look operations (opacity, tint, fades, picture suffixes,
// enabling, texture loading) act on its RVBase children, its bounds are the
// union of theirs, and it can clip its drawing to a rectangle with the scissor
// test. A clipping layer inside another sets its own box (no intersection)
// and, when done, gives the outer layer's box back rather than switching the
// test off under the outer layer's later children. Factories return
// autoreleased layers; parents retain children. Main (GL) thread only.
#pragma once

#include "framework/nodes/RVBase.h"
#include "stage/core/Layer.h"

class RVLayer : public stage::Layer, public RVBase {
public:
    static RVLayer* create();
    ~RVLayer() override;

    // Engine overrides.
    void onEnter() override;
    void onExit() override;
    /// Draws normally, or inside the scissor box of the clip area when clipping.
    void visit(stage::Renderer* renderer, const stage::AffineTransform& parentTransform) override;
    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchMoved(stage::Touch* touch) override;
    void onTouchEnded(stage::Touch* touch) override;
    void onTouchCancelled(stage::Touch* touch) override;
    void onTouchesBegan(const std::vector<stage::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<stage::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<stage::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<stage::Touch*>& touches) override;

    // Operations added by the layer (slot order).
    /// Adds the child's node and repositions the selection frame (the bounds changed).
    virtual void addChild2(RVBase* child);
    virtual void addChild2(RVBase* child, int zOrder);
    virtual void addChild2(RVBase* child, int zOrder, int tag);
    void addTouchDelegate() override;
    stage::Node* nodeInstance() override { return this; }
    /// Shows the layer and loads every RVBase child.
    void loadSpriteTexture(bool async) override;
    /// Hides the layer and unloads every RVBase child.
    void unloadSpriteTexture() override;
    stage::Size getContentScaleSize() override;
    /// The union of the RVBase children's world rectangles, or the layer's own.
    stage::Rect getContentRectInWorld() override;
    stage::Rect getContentRectNotTransform() override;
    void setOpacity2(uint8_t opacity) override;
    void setColor2(const stage::Color3B& color) override;
    /// The first RVBase child's colour, or white.
    stage::Color3B getColor2() override;
    void runActionFadeIn(float duration, float delay = 0, bool evenIfHidden = false, int depth = 0,
                         bool stopFirst = false) override;
    void runActionFadeOut(float duration, float delay = 0, bool hideAtEnd = false, int depth = 0,
                          bool stopFirst = false) override;
    void runActionFadeTo(float duration, uint8_t opacity, float delay = 0, bool stopFirst = false) override;
    /// A new layer with copies of the RVBase children (and with `deep` of plain sprites).
    RVBase* clone(bool withEvents, bool deep) override;
    void setEnabled(bool enabled, bool recursive) override;
    void loadSpriteTextureAddSuffix(const char* suffix, const char* extra, bool async) override;
    void loadSpriteTextureRemoveSuffix(const char* suffix, bool async) override;

    // Clipping.
    /// Stores the area (in the layer's space, or its parent's) and switches clipping on.
    void setClipArea(const stage::Rect& rect, bool inParentSpace);
    void setClipEnabled(bool on) { clipEnabled = on; }
    bool isClipAreaEnabled() const { return clipEnabled; }
    const stage::Rect& getClipArea() const { return clipArea; }
    /// The last scissor box computed, in window pixels.
    const stage::Rect& getScissorRect() const { return scissorRect; }

protected:
    RVLayer() = default;
    bool init() override;

    bool clipEnabled = false;
    stage::Rect clipArea;
    bool clipInParentSpace = false;
    stage::Rect scissorRect;
};
