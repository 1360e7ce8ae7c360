/*
 * Keeps the wanted picture name, opacity and tint apart from what the engine draws at the moment,
 * so a texture can be dropped and brought back without losing the look. Every reload goes through
 * loadSpriteTexture, which takes a frame from the cache, loads a file at once, or starts a
 * background load that ends in onAsyncTextureLoaded. spriteFileName, spriteLoaded and
 * asyncLoadPending decide which of these paths does anything. The suffix methods and setEnabled
 * only work out another file name and hand it to the same loader.
 */
#include "framework/nodes/RVSprite.h"

#include "framework/utils/RVUtils.h"
#include "stage/actions/CallFunc.h"
#include "stage/actions/DelayTime.h"
#include "stage/actions/FadeIn.h"
#include "stage/actions/FadeOut.h"
#include "stage/actions/FadeTo.h"
#include "stage/actions/Hide.h"
#include "stage/actions/Sequence.h"
#include "stage/actions/Show.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/input/TouchDispatcher.h"
#include "stage/nodes/SpriteFrame.h"
#include "stage/nodes/SpriteFrameCache.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"
#include "stage/services/FileUtils.h"

using stage::Point;
using stage::Rect;
using stage::Size;

namespace {

stage::TouchDispatcher* touchDispatcher() { return stage::Director::getInstance()->getTouchDispatcher(); }

}  // namespace

// ---------------------------------------------------------------- factories

RVSprite* RVSprite::create() { return stage::makeAutoreleased(new RVSprite(), &RVSprite::init); }

RVSprite* RVSprite::create(const std::string& file) {
    return stage::makeAutoreleased(new RVSprite(),
                                   [&](RVSprite* sprite) { return sprite->initWithFile(file); });
}

RVSprite* RVSprite::createWithSpriteFrame(stage::SpriteFrame* frame) {
    return stage::makeAutoreleased(new RVSprite(), &RVSprite::initWithSpriteFrame, frame);
}

RVSprite* RVSprite::createWithSpriteFrameName(const std::string& name) {
    return stage::makeAutoreleased(new RVSprite(), &RVSprite::initWithSpriteFrameName, name);
}

// Only marks what kind of name will follow. spriteLoaded is still true here, so
// loadSpriteTexture(bool) does nothing until the sprite is unloaded or the overload taking a name
// is used.
RVSprite* RVSprite::createWithSpriteFrame() {
    RVSprite* sprite = create();
    if (sprite) sprite->fromSpriteFrame = true;
    return sprite;
}

RVSprite* RVSprite::spriteWithoutLoad(const char* file) {
    return stage::makeAutoreleased(new RVSprite(), [&](RVSprite* sprite) {
        if (!sprite->init()) return false;
        sprite->showPlaceholder();
        if (file) sprite->spriteFileName = file;
        // The flag starts as true, so without this line loadSpriteTexture would return before
        // loading the file.
        sprite->spriteLoaded = false;
        return true;
    });
}

RVSprite::~RVSprite() {
    cancelPendingLoad();
    // Still registered here when addTouchDelegate was called by hand, because onExit removes the
    // delegate only under autoRegisterTouchDelegate.
    if (touchRegistered) touchDispatcher()->removeDelegate(this);
}

// ---------------------------------------------------------------- engine overrides

void RVSprite::onEnter() {
    // Runs before the registration, so a touch flag changed during this call is still seen by
    // addTouchDelegate.
    doOnEnter();
    if (autoRegisterTouchDelegate) addTouchDelegate();
    Sprite::onEnter();
}

void RVSprite::onExit() {
    doOnExit();
    if (autoRegisterTouchDelegate && touchRegistered) {
        touchDispatcher()->removeDelegate(this);
        // Cleared so that the destructor does not remove the delegate a second time.
        touchRegistered = false;
    }
    Sprite::onExit();
}

bool RVSprite::initWithFile(const std::string& file) {
    // Set before the load is tried: after a false result the sprite still carries the new name and
    // counts as loaded.
    spriteLoaded = true;
    spriteFileName = file;
    if (!Sprite::initWithFile(file)) return false;
    resetSelectedFramePos();
    return true;
}

bool RVSprite::initWithFile(const std::string& file, const Rect& rect) {
    spriteLoaded = true;
    spriteFileName = file;
    if (!Sprite::initWithFile(file, rect)) return false;
    resetSelectedFramePos();
    return true;
}

// Records no name; initWithSpriteFrameName does that, and the name is what lets loadSpriteTexture
// find the frame again later.
bool RVSprite::initWithSpriteFrame(stage::SpriteFrame* frame) {
    spriteLoaded = true;
    fromSpriteFrame = true;
    return Sprite::initWithSpriteFrame(frame);
}

bool RVSprite::initWithSpriteFrameName(const std::string& name) {
    spriteFileName = name;
    return initWithSpriteFrame(stage::SpriteFrameCache::getInstance()->spriteFrameByName(name));
}

// ---------------------------------------------------------------- touches

void RVSprite::addTouchDelegate() {
    // A sprite that can be both dragged and pinched is registered twice, once per delegate kind,
    // under the single touchRegistered flag. Swallowing applies to the targeted kind only.
    if (clickAble || moveAble) {
        touchDispatcher()->addTargetedDelegate(this, touchPriority, swallowTouches);
        touchRegistered = true;
    }
    if (pinchScaleAble || pinchRotateAble) {
        touchDispatcher()->addStandardDelegate(this, touchPriority);
        touchRegistered = true;
    }
}

bool RVSprite::onTouchBegan(stage::Touch* touch) { return touchBegan(touch); }
void RVSprite::onTouchMoved(stage::Touch* touch) { touchMoved(touch); }
void RVSprite::onTouchEnded(stage::Touch* touch) { touchEnded(touch); }
void RVSprite::onTouchCancelled(stage::Touch* touch) { touchCancelled(touch); }
void RVSprite::onTouchesBegan(const std::vector<stage::Touch*>& touches) { touchesBegan(touches); }
void RVSprite::onTouchesMoved(const std::vector<stage::Touch*>& touches) { touchesMoved(touches); }
void RVSprite::onTouchesEnded(const std::vector<stage::Touch*>& touches) { touchesEnded(touches); }
void RVSprite::onTouchesCancelled(const std::vector<stage::Touch*>& touches) { touchesCancelled(touches); }

// ---------------------------------------------------------------- textures

void RVSprite::showPlaceholder() {
    // Saved because re-initialising resets the anchor point, and the picture would then shift
    // around its position.
    Point anchor = getAnchorPoint();
    // The qualified call bypasses the override, which would store the placeholder's name in
    // spriteFileName and mark the sprite as loaded.
    if (!Sprite::initWithFile(kPlaceholderFile)) {
        stage::log(stage::kLogWarn, "RVSprite", "placeholder %s is missing; showing nothing",
                   kPlaceholderFile);
        Sprite::initWithTexture(nullptr, Rect::ZERO, false);
    }
    setAnchorPoint(anchor);
}

void RVSprite::applyLoadedTexture(stage::Texture2D* texture) {
    Point anchor = getAnchorPoint();
    Sprite::initWithTexture(texture);
    setAnchorPoint(anchor);
    // While the sprite was unloaded, setOpacity2 and setColor2 only stored their values; here they
    // reach the engine.
    Sprite::setOpacity(opacity2);
    Sprite::setColor(color2);
    resetSelectedFramePos();
}

void RVSprite::cancelPendingLoad() {
    if (!asyncLoadPending) return;
    stage::TextureCache::getInstance()->cancelAsync(this);
    asyncLoadPending = false;
}

void RVSprite::onAsyncTextureLoaded(stage::Ref* texture) {
    // Cleared for a failed decode too, so that a later cancelPendingLoad does not withdraw a
    // request that has already ended.
    asyncLoadPending = false;
    // A failed decode (null) was logged by the cache; the placeholder stays.
    if (auto* loaded = dynamic_cast<stage::Texture2D*>(texture)) applyLoadedTexture(loaded);
}

// Has no spriteLoaded test, unlike unloadSpriteTexture, so it shows the placeholder again even on
// a sprite that is already unloaded.
void RVSprite::loadLazySpriteTexture() {
    cancelPendingLoad();
    showPlaceholder();
    spriteLoaded = false;
}

void RVSprite::loadSpriteTexture(bool async) {
    if (spriteLoaded) return;
    // Frames are looked up directly, so `async` has no effect on this path. A name without a frame
    // leaves the current picture in place.
    if (fromSpriteFrame) {
        Point anchor = getAnchorPoint();
        stage::SpriteFrame* frame = stage::SpriteFrameCache::getInstance()->spriteFrameByName(spriteFileName);
        if (frame) initWithSpriteFrame(frame);
        setAnchorPoint(anchor);
        Sprite::setOpacity(opacity2);
        Sprite::setColor(color2);
    } else if (async) {
        // Set before the request, because the callback clears it: if the answer came within the
        // call, setting it afterwards would leave it true for good.
        asyncLoadPending = true;
        stage::TextureCache::getInstance()->addImageAsync(spriteFileName, this,
                                                          callfuncO_selector(RVSprite::onAsyncTextureLoaded));
    } else {
        // A missing picture was logged by the cache; the current picture stays.
        if (stage::Texture2D* texture = stage::TextureCache::getInstance()->addImage(spriteFileName)) {
            applyLoadedTexture(texture);
        }
    }
    // Reached on each path, also when nothing was found, so a missing picture is not tried again
    // on every call. Another try needs unloadSpriteTexture or the overload taking a name.
    spriteLoaded = true;
}

void RVSprite::loadSpriteTexture(const std::string& file, bool async) {
    // A background load still on its way would otherwise replace the newer picture.
    cancelPendingLoad();
    spriteFileName = file;
    // Forces the load below even when the name is the one already shown.
    spriteLoaded = false;
    loadSpriteTexture(async);
}

void RVSprite::loadSpriteTextureAddSuffix(const char* suffix, const char* extra, bool async) {
    if (!suffix) return;
    // A suffix starting with '|' switches off the name rule: `extra` is then the complete file
    // name. With "|" and "off.png" the sprite loads off.png; with an empty `extra` it keeps its
    // picture.
    if (suffix[0] == '|') {
        if (extra && *extra) loadSpriteTexture(std::string(extra), async);
        return;
    }
    if (spriteFileName.empty()) return;
    std::string name = RVUtils::addFileSuffix(spriteFileName, suffix, extra ? extra : "");
    // When the rule gives back the name already in use, nothing is reloaded.
    if (name != spriteFileName && hasLookPicture(name)) loadSpriteTexture(name, async);
}

bool RVSprite::hasLookPicture(const std::string& name) const {
    // A look made by a suffix is optional: without its picture the sprite
    // keeps the one it shows (and its name, so that the way back still
    // works). The suffix rule replaces the name's last "_" part, so
    // "pop_cw_rotate.png" asks for "pop_cw_h.png".
    if (stage::FileUtils::getInstance()->isFileExist(name)) return true;
    stage::log(stage::kLogDebug, "RVSprite", "no look picture %s for %s; the picture stays", name.c_str(),
               spriteFileName.c_str());
    return false;
}

void RVSprite::loadSpriteTextureRemoveSuffix(const char* suffix, bool async) {
    if (!suffix) return;
    if (suffix[0] == '|') {
        // A whole-file look cannot be undone by editing the name, so the way back is
        // normalFileName; while that is empty the picture stays.
        if (!normalFileName.empty()) loadSpriteTexture(normalFileName, async);
        return;
    }
    if (spriteFileName.empty()) return;
    std::string name = RVUtils::removeFileSuffix(spriteFileName, suffix);
    if (name != spriteFileName && hasLookPicture(name)) loadSpriteTexture(name, async);
}

void RVSprite::unloadSpriteTexture() {
    if (!spriteLoaded) return;
    // Must come before the sprite is left unloaded: a texture arriving later would replace the
    // placeholder.
    cancelPendingLoad();
    showPlaceholder();
    spriteLoaded = false;
}

// ---------------------------------------------------------------- bounds

Size RVSprite::getContentScaleSize() {
    // The sign of the scale is kept, so a mirrored sprite gives a negative side: width 100 at
    // scale -0.5 gives -50.
    return Size(contentSize_.width * getScaleX(), contentSize_.height * getScaleY());
}

Rect RVSprite::getContentRectInWorld() {
    return getNodeToWorldTransform().apply(getContentRectNotTransform());
}

Rect RVSprite::getContentRectNotTransform() { return Rect(0, 0, contentSize_.width, contentSize_.height); }

// ---------------------------------------------------------------- looks

void RVSprite::setOpacity2(uint8_t opacity) {
    opacity2 = opacity;
    // While unloaded the placeholder keeps its own opacity, and the stored value waits for the
    // next load.
    if (spriteLoaded) Sprite::setOpacity(opacity);
}

void RVSprite::setColor2(const stage::Color3B& color) {
    color2 = color;
    if (spriteLoaded) Sprite::setColor(color);
}

void RVSprite::runActionFadeIn(float duration, float delay, bool evenIfHidden, int, bool stopFirst) {
    if (!spriteLoaded || (!isVisible() && !evenIfHidden)) return;
    if (stopFirst) cleanup();
    // Ends the fade at the sprite's own opacity instead of the value FadeIn finishes on. opacity2
    // is read when the step runs, so a change made during the fade counts.
    auto* settle = stage::CallFunc::create([this] { Sprite::setOpacity(opacity2); });
    if (delay > 0) {
        // Without this a visible sprite would stand at its old opacity through the delay and then
        // jump to the start of the fade.
        Sprite::setOpacity(0);
        runAction(stage::Sequence::create(stage::DelayTime::create(delay), stage::Show::create(),
                                          stage::FadeIn::create(duration), settle));
    } else {
        runAction(stage::Sequence::create(stage::Show::create(), stage::FadeIn::create(duration), settle));
    }
}

void RVSprite::runActionFadeOut(float duration, float delay, bool hideAtEnd, int, bool stopFirst) {
    if (!isVisible() || !spriteLoaded) return;
    if (stopFirst) cleanup();
    stage::Vector<stage::FiniteTimeAction*> steps;
    if (delay > 0) steps.pushBack(stage::DelayTime::create(delay));
    steps.pushBack(stage::FadeOut::create(duration));
    // Hiding comes after the fade. opacity2 is not touched, so a later runActionFadeIn still knows
    // where to end.
    if (hideAtEnd) steps.pushBack(stage::Hide::create());
    runAction(stage::Sequence::create(steps));
}

// Leaves opacity2 alone, so a later reload returns to the stored opacity and not to this target.
// Unlike the other two fades it also runs on hidden or unloaded sprites.
void RVSprite::runActionFadeTo(float duration, uint8_t opacity, float delay, bool stopFirst) {
    if (stopFirst) cleanup();
    runAction(
        stage::Sequence::create(stage::DelayTime::create(delay), stage::FadeTo::create(duration, opacity)));
}

void RVSprite::setEnabled(bool on, bool recursive) {
    enabled = on;
    if (disabledSuffix) {
        if (on) {
            loadSpriteTextureRemoveSuffix(disabledSuffix, false);
        } else {
            // disabledFileName matters most when the suffix starts with '|', where it is the whole
            // picture to load.
            loadSpriteTextureAddSuffix(disabledSuffix, disabledFileName.c_str(), false);
        }
    }
    // Passes true on, so the state reaches RVBase nodes at every depth below.
    if (recursive) forEachRVBaseChild([on](RVBase* child) { child->setEnabled(on, true); });
}

RVBase* RVSprite::clone(bool withEvents, bool) {
    RVSprite* copy = nullptr;
    if (spriteFileName.empty()) {
        copy = create();
    } else if (!spriteLoaded) {
        // An unloaded sprite gives an unloaded copy, so cloning does not pull the texture in.
        copy = spriteWithoutLoad(spriteFileName.c_str());
    } else if (fromSpriteFrame) {
        copy = createWithSpriteFrameName(spriteFileName);
    } else {
        copy = create(spriteFileName);
    }
    if (!copy) return nullptr;
    copyProperties(this, copy, withEvents);
    // The look to show once loaded goes along, so an unloaded copy loads faded too.
    copy->opacity2 = opacity2;
    // Copied apart from opacity2 because the two can differ, for example in the middle of a fade.
    copy->setOpacity(getOpacity());
    copy->setColor2(color2);
    copy->setBlendFunc(getBlendFunc());
    return copy;
}
