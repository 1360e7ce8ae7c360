#include "framework/nodes/RVLayer.h"

#include <algorithm>

#include "framework/utils/RVUtils.h"
#include "stage/actions/DelayTime.h"
#include "stage/actions/FadeIn.h"
#include "stage/actions/FadeOut.h"
#include "stage/actions/Hide.h"
#include "stage/actions/Sequence.h"
#include "stage/actions/Show.h"
#include "stage/base/Create.h"
#include "stage/core/Director.h"
#include "stage/core/GLView.h"
#include "stage/input/TouchDispatcher.h"
#include "stage/nodes/Sprite.h"
#include "stage/render/Renderer.h"

using stage::AffineTransform;
using stage::Node;
using stage::Rect;
using stage::Size;

namespace {

stage::TouchDispatcher* touchDispatcher() { return stage::Director::getInstance()->getTouchDispatcher(); }

/// [delay], fade-out, [hide] on a plain child.
void fadeOutPlainChild(Node* child, float duration, float delay, bool hideAtEnd, bool stopFirst) {
    // Cleanup has to come before runAction; the other way round it would also take away the
    // sequence just started.
    if (stopFirst) child->cleanup();
    stage::Vector<stage::FiniteTimeAction*> steps;
    if (delay > 0) steps.pushBack(stage::DelayTime::create(delay));
    steps.pushBack(stage::FadeOut::create(duration));
    if (hideAtEnd) steps.pushBack(stage::Hide::create());
    child->runAction(stage::Sequence::create(steps));
}

/// [delay], show, fade-in on a plain child.
void fadeInPlainChild(Node* child, float duration, float delay, bool stopFirst) {
    if (stopFirst) child->cleanup();
    stage::Vector<stage::FiniteTimeAction*> steps;
    if (delay > 0) steps.pushBack(stage::DelayTime::create(delay));
    // Show comes after the delay, so a hidden child stays hidden until its fade really begins.
    steps.pushBack(stage::Show::create());
    steps.pushBack(stage::FadeIn::create(duration));
    child->runAction(stage::Sequence::create(steps));
}

}  // namespace

RVLayer* RVLayer::create() { return stage::makeAutoreleased(new RVLayer(), &RVLayer::init); }

bool RVLayer::init() { return Layer::init(); }

// The engine layer unregisters the delegate (both kinds) when it is destroyed.
RVLayer::~RVLayer() = default;

// ---------------------------------------------------------------- stage and touches

void RVLayer::onEnter() {
    // The hook runs before the flags are read, so a subclass can still set clickAble,
    // touchPriority or autoRegisterTouchDelegate in it and have them count for this entry.
    doOnEnter();
    if (autoRegisterTouchDelegate) addTouchDelegate();
    Layer::onEnter();
}

void RVLayer::onExit() {
    doOnExit();
    // Removal does not look at clickAble or moveAble, so a delegate registered earlier goes away
    // even if both flags were switched off while the layer was on stage.
    if (autoRegisterTouchDelegate) touchDispatcher()->removeDelegate(this);
    Layer::onExit();
}

void RVLayer::addTouchDelegate() {
    // The two registrations are independent: a layer that only pinches gets no targeted delegate,
    // and one that both moves and pinches gets both kinds. Priority and swallowing are passed at
    // this moment.
    if (clickAble || moveAble) touchDispatcher()->addTargetedDelegate(this, touchPriority, swallowTouches);
    // The engine layer's own all-touches input carries the second finger.
    if (pinchScaleAble || pinchRotateAble) setTouchEnabled(true);
}

bool RVLayer::onTouchBegan(stage::Touch* touch) { return touchBegan(touch); }
void RVLayer::onTouchMoved(stage::Touch* touch) { touchMoved(touch); }
void RVLayer::onTouchEnded(stage::Touch* touch) { touchEnded(touch); }
void RVLayer::onTouchCancelled(stage::Touch* touch) { touchCancelled(touch); }
void RVLayer::onTouchesBegan(const std::vector<stage::Touch*>& touches) { touchesBegan(touches); }
void RVLayer::onTouchesMoved(const std::vector<stage::Touch*>& touches) { touchesMoved(touches); }
void RVLayer::onTouchesEnded(const std::vector<stage::Touch*>& touches) { touchesEnded(touches); }
void RVLayer::onTouchesCancelled(const std::vector<stage::Touch*>& touches) { touchesCancelled(touches); }

// ---------------------------------------------------------------- children

void RVLayer::addChild2(RVBase* child) {
    if (!child) return;
    // The node is added first so that resetSelectedFramePos already finds the new child in place.
    addChild(child->nodeInstance());
    resetSelectedFramePos();
}

void RVLayer::addChild2(RVBase* child, int zOrder) {
    if (!child) return;
    addChild(child->nodeInstance(), zOrder);
    resetSelectedFramePos();
}

void RVLayer::addChild2(RVBase* child, int zOrder, int tag) {
    if (!child) return;
    addChild(child->nodeInstance(), zOrder, tag);
    resetSelectedFramePos();
}

// ---------------------------------------------------------------- group looks

void RVLayer::loadSpriteTexture(bool async) {
    // Loading also shows the layer and unloading hides it, so a caller who wants a loaded but
    // hidden layer must hide it again afterwards.
    setVisible(true);
    forEachRVBaseChild([async](RVBase* child) { child->loadSpriteTexture(async); });
}

void RVLayer::unloadSpriteTexture() {
    setVisible(false);
    forEachRVBaseChild([](RVBase* child) { child->unloadSpriteTexture(); });
}

void RVLayer::setOpacity2(uint8_t opacity) {
    forEachRVBaseChild([opacity](RVBase* child) { child->setOpacity2(opacity); });
}

void RVLayer::setColor2(const stage::Color3B& color) {
    forEachRVBaseChild([&color](RVBase* child) { child->setColor2(color); });
}

// The first child that converts to RVBase answers for the whole group, even if later children have
// other colours; with no such child the result is white.
stage::Color3B RVLayer::getColor2() {
    for (Node* child : children_) {
        if (RVBase* base = convertToRVBase(child)) return base->getColor2();
    }
    return stage::Color3B::WHITE;
}

void RVLayer::loadSpriteTextureAddSuffix(const char* suffix, const char* extra, bool async) {
    forEachRVBaseChild([=](RVBase* child) { child->loadSpriteTextureAddSuffix(suffix, extra, async); });
}

void RVLayer::loadSpriteTextureRemoveSuffix(const char* suffix, bool async) {
    forEachRVBaseChild([=](RVBase* child) { child->loadSpriteTextureRemoveSuffix(suffix, async); });
}

void RVLayer::setEnabled(bool on, bool recursive) {
    // The layer's own flag changes in both cases. Without recursive the children keep their state;
    // with it the call goes down through nested layers as well.
    enabled = on;
    if (recursive) forEachRVBaseChild([on](RVBase* child) { child->setEnabled(on, true); });
}

// ---------------------------------------------------------------- bounds

Rect RVLayer::getContentRectInWorld() {
    // The start values are inverted, minimum high and maximum low, so that the first child's box
    // replaces all four. Boxes at x 10 to 50 and 30 to 90 give an origin of 10 and a width of 80.
    float minX = 99999, minY = 99999, maxX = -99999, maxY = -99999;
    bool found = false;
    for (Node* child : children_) {
        RVBase* base = convertToRVBase(child);
        if (!base) continue;
        Rect r = base->getContentRectInWorld();
        minX = std::min(minX, r.getMinX());
        minY = std::min(minY, r.getMinY());
        maxX = std::max(maxX, r.getMaxX());
        maxY = std::max(maxY, r.getMaxY());
        found = true;
    }
    // Without any RVBase child the inverted limits would give a negative size, so the layer's own
    // content size, taken to world space, stands in.
    if (!found) return getNodeToWorldTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect RVLayer::getContentRectNotTransform() {
    // The children are measured in world space and the result is brought back into this layer's
    // coordinates, which takes the layer's own position and scale out of it.
    return getWorldToNodeTransform().apply(getContentRectInWorld());
}

// As a world-space size it includes the scale of this layer and of its ancestors.
Size RVLayer::getContentScaleSize() { return getContentRectInWorld().size; }

// ---------------------------------------------------------------- fades

void RVLayer::runActionFadeOut(float duration, float delay, bool hideAtEnd, int depth, bool stopFirst) {
    // A hidden layer is left wholly alone: even its running actions are not cleaned up.
    if (!isVisible()) return;
    if (stopFirst) cleanup();
    // The loop walks a copy of the list, so changes to children_ made by the calls below cannot
    // disturb it.
    stage::Vector<Node*> children = children_;
    for (Node* child : children) {
        if (RVBase* base = convertToRVBase(child)) {
            // depth limits how far hiding reaches: with depth 1 the RVBase children hide at the
            // end, but they receive depth 0 and pass false to their own RVBase children. The fade
            // itself goes on to every level. Plain children get hideAtEnd unchanged.
            base->runActionFadeOut(duration, delay, hideAtEnd && depth > 0, depth - 1, stopFirst);
        } else if (child->isVisible()) {
            fadeOutPlainChild(child, duration, delay, hideAtEnd, stopFirst);
        }
    }
    // The layer runs no fade of its own; it only waits for the children and then hides. With a
    // duration of 0.5 and a delay of 0.2 that happens after 0.7 seconds.
    if (hideAtEnd)
        runAction(stage::Sequence::create(stage::DelayTime::create(duration + delay), stage::Hide::create()));
}

void RVLayer::runActionFadeIn(float duration, float delay, bool evenIfHidden, int depth, bool stopFirst) {
    if (!isVisible()) {
        if (!evenIfHidden) return;
        if (stopFirst) cleanup();
        // The layer is shown at once, without waiting for the delay, since hidden parents would
        // keep the children's fade from being seen.
        setVisible(true);
    } else if (stopFirst) {
        cleanup();
    }
    stage::Vector<Node*> children = children_;
    for (Node* child : children) {
        if (RVBase* base = convertToRVBase(child)) {
            base->runActionFadeIn(duration, delay, evenIfHidden && depth > 0, depth - 1, stopFirst);
        } else if (child->isVisible() || (evenIfHidden && depth > 0)) {
            // A hidden plain child joins only while depth is above 0; with depth 0 just the ones
            // already visible fade in.
            fadeInPlainChild(child, duration, delay, stopFirst);
        }
    }
}

void RVLayer::runActionFadeTo(float duration, uint8_t opacity, float delay, bool stopFirst) {
    // Unlike the other two fades, this one does not ask whether the layer is visible, and plain
    // children keep their opacity.
    if (stopFirst) cleanup();
    forEachRVBaseChild([=](RVBase* child) { child->runActionFadeTo(duration, opacity, delay, stopFirst); });
}

// ---------------------------------------------------------------- cloning

RVBase* RVLayer::clone(bool withEvents, bool deep) {
    RVLayer* copy = create();
    if (!copy) return nullptr;
    copy->setContentSize(getContentSize());
    copy->ignoreAnchorPointForPosition(isIgnoreAnchorPointForPosition());
    copyProperties(this, copy, withEvents);
    stage::Vector<Node*> children = children_;
    for (Node* child : children) {
        if (RVBase* base = convertToRVBase(child)) {
            // RVBase children are copied whether or not deep is set, and the flag travels down
            // with them. A child that returns null is left out without failing the whole copy.
            if (RVBase* childCopy = base->clone(withEvents, deep)) {
                // Order and tag come from the original node, so lookups by tag work on the copy as
                // well.
                copy->addChild(childCopy->nodeInstance(), child->getLocalZOrder(), child->getTag());
            }
            continue;
        }
        // deep adds the plain sprites; plain nodes of other kinds are left out of the copy.
        if (!deep) continue;
        auto* sprite = dynamic_cast<stage::Sprite*>(child);
        // The selection frame belongs to the look; the copy makes its own.
        if (!sprite || std::find(std::begin(selectedFrameSprites), std::end(selectedFrameSprites), sprite) !=
                           std::end(selectedFrameSprites)) {
            continue;
        }
        stage::Sprite* spriteCopy = stage::Sprite::createWithTexture(
            sprite->getTexture(), sprite->getTextureRect(), sprite->isTextureRectRotated());
        if (!spriteCopy) continue;
        spriteCopy->setPosition(sprite->getPosition());
        spriteCopy->setScaleX(sprite->getScaleX());
        spriteCopy->setScaleY(sprite->getScaleY());
        spriteCopy->setRotation(sprite->getRotation());
        spriteCopy->setVisible(sprite->isVisible());
        spriteCopy->setAnchorPoint(sprite->getAnchorPoint());
        spriteCopy->setBlendFunc(sprite->getBlendFunc());
        copy->addChild(spriteCopy, child->getLocalZOrder(), child->getTag());
    }
    return copy;
}

// ---------------------------------------------------------------- clipping

void RVLayer::setClipArea(const Rect& rect, bool inParentSpace) {
    // The rectangle is only stored here. visit converts it anew on each normal draw, so the box
    // follows the layer, or its parent when inParentSpace is set, as they move.
    clipArea = rect;
    clipInParentSpace = inParentSpace;
    clipEnabled = true;
}

void RVLayer::visit(stage::Renderer* renderer, const AffineTransform& parentTransform) {
    if (!clipEnabled || !isVisible()) {
        Layer::visit(renderer, parentTransform);
        return;
    }
    // 1. the scissor box in window pixels; a capture keeps the last one, since
    //    it draws off screen where the window's geometry does not apply
    if (!RVUtils::s_isCaptureScreen) {
        // Identity remains in use when the area is in parent space but there is no parent; the
        // rectangle then counts as world coordinates.
        AffineTransform toWorld = AffineTransform::IDENTITY;
        if (!clipInParentSpace) {
            toWorld = getNodeToWorldTransform();
        } else if (Node* parent = getParent()) {
            toWorld = parent->getNodeToWorldTransform();
        }
        Rect world = toWorld.apply(clipArea);
        float scaleX = 1, scaleY = 1;
        Rect viewport;
        if (stage::GLView* view = stage::Director::getInstance()->getOpenGLView()) {
            scaleX = view->getScaleX();
            scaleY = view->getScaleY();
            viewport = view->getViewPortRect();
        }
        // World units are scaled to pixels and then shifted by the viewport origin. With scale 2
        // and a viewport starting at x 10, a world x of 100 becomes 210 and a width of 50 becomes
        // 100; the size gets no shift.
        scissorRect =
            Rect(world.origin.x * scaleX + viewport.origin.x, world.origin.y * scaleY + viewport.origin.y,
                 world.size.width * scaleX, world.size.height * scaleY);
    }
    // 2.-4. draw inside the box; popping goes back to an outer clipping
    //       layer's box, or switches the test off when there is none
    if (renderer) renderer->pushScissorInPixels(scissorRect);
    // Push and pop must stay paired around this call, under the same renderer test; an unmatched
    // push would leave the box in force for whatever is drawn next.
    Layer::visit(renderer, parentTransform);
    if (renderer) renderer->popScissor();
}
