/*
 * Plays a skeleton with the framework's touch, fade and clone behaviour, and can replace the
 * picture of a single slot while it runs. The factories differ in who holds the skeleton data: the
 * node, a retained RVSkeletonData, or the caller; cloning and destruction depend on that choice.
 * Animation calls look a name up in the data and pass the result to state_, whose events return
 * through onAnimationStateEvent. Replacement pictures live in slotAtlases and slotAttachments, two
 * lists kept in step by index, while the slot itself holds only a bare pointer.
 */
#include "framework/skeleton/RVSkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/skeleton/RVSkeletonData.h"
#include "framework/skeleton/RVSkeletonJson.h"
#include "framework/skeleton/RVSlotTextureRegistry.h"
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
#include "stage/input/Touch.h"
#include "stage/input/TouchDispatcher.h"
#include "stage/render/Texture2D.h"
#include "stage/skeleton/Animation.h"
#include "stage/skeleton/AtlasAttachmentLoader.h"

using stage::Point;
using stage::Rect;
using stage::Size;
using namespace stage::skeleton;

namespace {

constexpr const char* kTag = "RVSkeletonAnimation";
// The key under which setSlotTexture registers a texture object for the length of one call.
constexpr const char* kSlotTextureKey = "_slotTextureKey_";
// Written into the generated atlas text as the region's name and then used to find that region, so
// both uses must stay the same.
constexpr const char* kSlotAttachmentName = "rvattachment";

stage::TouchDispatcher* touchDispatcher() { return stage::Director::getInstance()->getTouchDispatcher(); }

}  // namespace

// ---------------------------------------------------------------- creation

RVSkeletonAnimation* RVSkeletonAnimation::createWithFile(const char* jsonFile, const char* atlasFile,
                                                         float scale) {
    if (jsonFile == nullptr || atlasFile == nullptr) return nullptr;
    std::unique_ptr<Atlas> atlas = Atlas::createFromFile(atlasFile, _loadSkeletonPageTexture);
    if (atlas == nullptr) return nullptr;
    RVSkeletonJson reader(atlas.get());
    reader.scale = scale;
    std::unique_ptr<SkeletonData> data = reader.readSkeletonDataFile(jsonFile);
    if (data == nullptr) return nullptr;
    return stage::makeAutoreleased(new RVSkeletonAnimation(), [&](RVSkeletonAnimation* node) {
        // Taken before the call because the order of evaluating arguments is not fixed: next to
        // std::move(data), a data.get() could already give null.
        const SkeletonData* pose = data.get();
        if (!node->initWithData(pose, std::move(data), std::move(atlas))) return false;
        node->skeletonDataFile = jsonFile;
        node->atlasFile = atlasFile;
        return true;
    });
}

// The atlas stays with the caller and is not handed to the node. atlasFile stays empty as well, so
// clone() cannot rebuild such a node from files and returns null.
RVSkeletonAnimation* RVSkeletonAnimation::createWithFile(const char* jsonFile, Atlas* atlas, float scale) {
    if (jsonFile == nullptr || atlas == nullptr) return nullptr;
    RVSkeletonJson reader(atlas);
    reader.scale = scale;
    std::unique_ptr<SkeletonData> data = reader.readSkeletonDataFile(jsonFile);
    if (data == nullptr) return nullptr;
    return stage::makeAutoreleased(new RVSkeletonAnimation(), [&](RVSkeletonAnimation* node) {
        const SkeletonData* pose = data.get();
        if (!node->initWithData(pose, std::move(data))) return false;
        node->skeletonDataFile = jsonFile;
        return true;
    });
}

RVSkeletonAnimation* RVSkeletonAnimation::createWithData(RVSkeletonData* data) {
    if (data == nullptr) return nullptr;
    data->bindTextures();
    return stage::makeAutoreleased(new RVSkeletonAnimation(), [&](RVSkeletonAnimation* node) {
        if (!node->initWithData(data->getSkeletonData())) return false;
        // Retained only once initialisation has succeeded. A node that failed keeps sharedData
        // null, so its destructor has nothing to release.
        data->retain();
        node->sharedData = data;
        node->ownsSkeletonData = false;
        return true;
    });
}

RVSkeletonAnimation* RVSkeletonAnimation::createWithData(const SkeletonData* data) {
    return stage::makeAutoreleased(new RVSkeletonAnimation(), [&](RVSkeletonAnimation* node) {
        if (!node->initWithData(data)) return false;
        // The data belongs to someone else and has to outlive the node; for copies made by
        // cloneWithSkeletonData, dataOwner takes care of that.
        node->ownsSkeletonData = false;
        return true;
    });
}

RVSkeletonAnimation::~RVSkeletonAnimation() {
    // Covers a delegate registered by hand, which onExit leaves in place.
    if (touchRegistered) touchDispatcher()->removeDelegate(this);
    // The pose goes before the pictures and the data it points into.
    state_.reset();
    skeleton_.reset();
    slotAttachments.clear();
    slotAtlases.clear();
    if (sharedData != nullptr) sharedData->release();
    // Comes last, as letting go of the owner can free the data that the pose was built on.
    dataOwner.reset();
}

RVBase* RVSkeletonAnimation::clone(bool withEvents, bool) {
    RVSkeletonAnimation* copy = nullptr;
    // Shared data comes first, since a copy on it needs no file to be read again.
    if (sharedData != nullptr) {
        copy = createWithData(sharedData);
    } else if (!skeletonDataFile.empty() && !atlasFile.empty()) {
        copy = createWithFile(skeletonDataFile.c_str(), atlasFile.c_str(), 1.0f);
    }
    if (copy == nullptr) {
        stage::log(stage::kLogWarn, kTag, "clone of a node with neither shared data nor files; none made");
        return nullptr;
    }
    // The factory for shared data sets no file names, so they are carried over here; the log lines
    // print them.
    copy->skeletonDataFile = skeletonDataFile;
    copy->atlasFile = atlasFile;
    copyLookTo(copy, withEvents);
    return copy;
}

// Makes a second pose on the same data without reading any file. A copy of a copy takes over
// dataOwner and not the copy in between: if B is cloned from A and C from B, then C holds A, and B
// may go first.
RVSkeletonAnimation* RVSkeletonAnimation::cloneWithSkeletonData(bool withProperties, bool withEvents) {
    RVSkeletonAnimation* copy =
        sharedData != nullptr ? createWithData(sharedData) : createWithData(&skeleton_->getData());
    if (copy == nullptr) return nullptr;
    // A copy on data this node owns keeps this node (and so the data) alive.
    if (sharedData == nullptr) copy->dataOwner = ownsSkeletonData ? this : dataOwner.get();
    copy->skeletonDataFile = skeletonDataFile;
    copy->atlasFile = atlasFile;
    if (withProperties) copyLookTo(copy, withEvents);
    return copy;
}

void RVSkeletonAnimation::copyLookTo(RVSkeletonAnimation* copy, bool withEvents) {
    copyProperties(this, copy, withEvents);
    copy->setOpacity(getOpacity());
    copy->setColor2(color2);
}

// ---------------------------------------------------------------- stage and touches

void RVSkeletonAnimation::onEnter() {
    doOnEnter();
    if (autoRegisterTouchDelegate) addTouchDelegate();
    SkeletonAnimation::onEnter();
}

void RVSkeletonAnimation::onExit() {
    doOnExit();
    if (autoRegisterTouchDelegate && touchRegistered) {
        touchDispatcher()->removeDelegate(this);
        touchRegistered = false;
    }
    SkeletonAnimation::onExit();
}

// Registers for single touches only; the pinch flags that RVSprite looks at play no part here.
void RVSkeletonAnimation::addTouchDelegate() {
    if (!clickAble && !moveAble) return;
    touchDispatcher()->addTargetedDelegate(this, touchPriority, swallowTouches);
    touchRegistered = true;
}

bool RVSkeletonAnimation::onTouchBegan(stage::Touch* touch) { return touchBegan(touch); }
void RVSkeletonAnimation::onTouchMoved(stage::Touch* touch) { touchMoved(touch); }
void RVSkeletonAnimation::onTouchEnded(stage::Touch* touch) { touchEnded(touch); }
void RVSkeletonAnimation::onTouchCancelled(stage::Touch* touch) { touchCancelled(touch); }

// The bounding box is in the parent's space, so the touch is converted through the parent and not
// through this node. Without a parent the touch location is used as it is. A custom rectangle is
// left to RVBase.
bool RVSkeletonAnimation::containsTouchLocation(stage::Touch* touch) {
    if (customTouchRectEnabled) return RVBase::containsTouchLocation(touch);
    const Point inParent =
        getParent() != nullptr ? getParent()->convertTouchToNodeSpace(touch) : touch->getLocation();
    return getBoundingBox().containsPoint(inParent);
}

// ---------------------------------------------------------------- bounds and looks

Rect RVSkeletonAnimation::getContentRectInWorld() {
    const Rect box = getBoundingBox();
    return getParent() != nullptr ? getParent()->getNodeToWorldTransform().apply(box) : box;
}

// The bounding box already contains the node's own position and scale. Taking it to world space
// and back through the inverse transform removes them again.
Rect RVSkeletonAnimation::getContentRectNotTransform() {
    return getWorldToNodeTransform().apply(getContentRectInWorld());
}

Size RVSkeletonAnimation::getContentScaleSize() { return getBoundingBox().size; }

void RVSkeletonAnimation::setColor2(const stage::Color3B& color) {
    color2 = color;
    setColor(color);
}

void RVSkeletonAnimation::stopBeforeFade() {
    cleanup();
    // The clean-up stops what ran on the node; the skeleton's own playing is not among it.
    scheduleUpdate();
}

void RVSkeletonAnimation::runActionFadeTo(float duration, uint8_t opacity, float delay, bool stopFirst) {
    if (stopFirst) stopBeforeFade();
    runAction(
        stage::Sequence::create(stage::DelayTime::create(delay), stage::FadeTo::create(duration, opacity)));
}

// Has no test for visibility and no last step back to a stored opacity, unlike the fade-in of
// RVSprite. With `show` false a hidden node fades without being seen.
void RVSkeletonAnimation::runActionFadeIn(float duration, float delay, bool show, int, bool stopFirst) {
    if (stopFirst) stopBeforeFade();
    stage::Vector<stage::FiniteTimeAction*> steps;
    steps.pushBack(stage::DelayTime::create(delay));
    // Placed after the delay so that the node does not appear before its fade begins.
    if (show) steps.pushBack(stage::Show::create());
    steps.pushBack(stage::FadeIn::create(duration));
    runAction(stage::Sequence::create(steps));
}

void RVSkeletonAnimation::runActionFadeOut(float duration, float delay, bool hide, int, bool stopFirst) {
    if (stopFirst) stopBeforeFade();
    stage::Vector<stage::FiniteTimeAction*> steps;
    steps.pushBack(stage::DelayTime::create(delay));
    steps.pushBack(stage::FadeOut::create(duration));
    if (hide) steps.pushBack(stage::Hide::create());
    runAction(stage::Sequence::create(steps));
}

// ---------------------------------------------------------------- animation control

void RVSkeletonAnimation::playAnimation(const char* name, bool loop, int track) {
    const Animation* animation = getAnimation(name);
    // An unknown name leaves the track alone, so whatever is playing there goes on.
    if (animation == nullptr) {
        stage::log(stage::kLogWarn, kTag, "%s: no animation %s", skeletonDataFile.c_str(),
                   name ? name : "(null)");
        return;
    }
    state_->setAnimation(track, animation, loop);
}

void RVSkeletonAnimation::addAnimation(const char* name, bool loop, int track, float delay) {
    const Animation* animation = getAnimation(name);
    if (animation == nullptr) {
        stage::log(stage::kLogWarn, kTag, "%s: no animation %s", skeletonDataFile.c_str(),
                   name ? name : "(null)");
        return;
    }
    state_->addAnimation(track, animation, loop, delay);
}

void RVSkeletonAnimation::stopAnimation(int track) { state_->clearTrack(track); }

void RVSkeletonAnimation::clearAllAnimation() { state_->clearTracks(); }

// Gives null for a null name as well as for an unknown one, so callers cover both with one test.
const Animation* RVSkeletonAnimation::getAnimation(const char* name) const {
    return name != nullptr ? skeleton_->getData().findAnimation(name) : nullptr;
}

void RVSkeletonAnimation::setAnimationMix(const char* from, const char* to, float duration, int) {
    const Animation* first = getAnimation(from);
    const Animation* second = getAnimation(to);
    if (first == nullptr || second == nullptr) {
        stage::log(stage::kLogWarn, kTag, "%s: no mix from %s to %s: unknown animation",
                   skeletonDataFile.c_str(), from ? from : "(null)", to ? to : "(null)");
        return;
    }
    // Sets one direction only; the way back from `to` to `from` needs its own call, as
    // setTapAnimation makes.
    state_->getData().setMix(first, second, duration);
}

// Sets the mix for every ordered pair, so both directions are covered: three different names give
// 3 * 2 = 6 calls. Null entries are passed over, and so are equal names, which keeps an animation
// from being mixed with itself.
void RVSkeletonAnimation::setAnimationMix(const char** names, int count, float duration, int unused) {
    if (names == nullptr) return;
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < count; ++k) {
            if (i != k && names[i] != nullptr && names[k] != nullptr && std::string(names[i]) != names[k])
                setAnimationMix(names[i], names[k], duration, unused);
        }
    }
}

bool RVSkeletonAnimation::isSkeletonAniCompleted(int track) const {
    const TrackEntry* entry = state_->getCurrent(track);
    // An empty track counts as completed. Looping is not considered here, which is why
    // getPlayingAnimationName tests `loop` before it asks.
    return entry == nullptr || entry->animation == nullptr || entry->time >= entry->animation->getDuration();
}

bool RVSkeletonAnimation::isAnimationLoop(int track) const {
    // A track number past the end is answered here, before the state is asked for its entry.
    if (track >= state_->getTrackCount()) return false;
    const TrackEntry* entry = state_->getCurrent(track);
    return entry != nullptr && entry->loop;
}

std::string RVSkeletonAnimation::getPlayingAnimationName(int track) const {
    const TrackEntry* entry = state_->getCurrent(track);
    if (entry == nullptr || entry->animation == nullptr) return "";
    // A finished one-shot can still be the track's current entry, but it no longer plays, so it
    // gives an empty name. A looping entry keeps its name throughout.
    if (!entry->loop && isSkeletonAniCompleted(track)) return "";
    return entry->animation->getName();
}

// Answers with the animation last started on the track, even after it has finished or been
// cleared, because the names are recorded at kStart and not removed at kEnd.
// getPlayingAnimationName is the one that follows the current state.
std::string RVSkeletonAnimation::getAnimationName(int track) const {
    auto it = trackAnimationNames.find(track);
    return it != trackAnimationNames.end() ? it->second : "";
}

void RVSkeletonAnimation::setOnSkeletonCompleted(stage::Ref* target, SEL_SkeletonCompleted handler) {
    completedTarget.assign(onCompleted, handler, target);
}

void RVSkeletonAnimation::setOnSkeletonEventsTrigger(stage::Ref* target, SEL_SkeletonEvent handler) {
    eventTarget.assign(onEvent, handler, target);
}

bool RVSkeletonAnimation::setSkin(const char* name) {
    if (name != nullptr && skeleton_->setSkin(name)) return true;
    stage::log(stage::kLogWarn, kTag, "%s: no skin %s", skeletonDataFile.c_str(), name ? name : "(null)");
    return false;
}

void RVSkeletonAnimation::setTapAnimation(const char* tap, const char* resume, bool loop) {
    // An unknown tap animation changes nothing: earlier tap settings and the click handler stay as
    // they were.
    if (getAnimation(tap) == nullptr) {
        stage::log(stage::kLogWarn, kTag, "%s: no tap animation %s", skeletonDataFile.c_str(),
                   tap ? tap : "(null)");
        return;
    }
    tapAnimation = tap;
    // An unknown resume animation is no error. It becomes an empty name, and onTapped then plays
    // the tap animation alone.
    resumeAnimation = resume != nullptr && getAnimation(resume) != nullptr ? resume : "";
    resumeLoop = loop;
    if (!resumeAnimation.empty()) {
        // `resume` cannot be null here, since resumeAnimation is filled only from a name that was
        // found. The two directions get different lengths: 0.15 out of the tap and 0.1 into it.
        setAnimationMix(tap, resume, 0.15f, 0);
        setAnimationMix(resume, tap, 0.1f, 0);
    }
    setOnClick(this, rvtouch_selector(RVSkeletonAnimation::onTapped));
}

void RVSkeletonAnimation::onTapped(stage::Node*, void*) {
    playAnimation(tapAnimation.c_str(), false, 0);
    // Queued behind the tap animation on the same track 0 with no extra delay, so it takes over
    // when the tap is done.
    if (!resumeAnimation.empty()) addAnimation(resumeAnimation.c_str(), resumeLoop, 0, 0);
}

void RVSkeletonAnimation::onAnimationStateEvent(int track, EventType type, const Animation* animation,
                                                const Event* event, int loopCount) {
    // The base class handles the event first, before any handler set on this node can run.
    SkeletonAnimation::onAnimationStateEvent(track, type, animation, event, loopCount);
    switch (type) {
        case EventType::kStart:
            // The source of getAnimationName; a later start on the same track overwrites the
            // entry.
            if (animation != nullptr) trackAnimationNames[track] = animation->getName();
            break;
        case EventType::kComplete:
            completedTarget.call(onCompleted, this, track);
            break;
        case EventType::kEvent:
            // The event's name comes from its data, so an event without data has nothing to report
            // and is dropped.
            if (event != nullptr && event->data != nullptr) {
                eventTarget.call(onEvent, this, event->data->name, event->floatValue, event->intValue,
                                 event->stringValue, track);
            }
            break;
        case EventType::kEnd:
            break;
    }
}

// ---------------------------------------------------------------- geometry

Point RVSkeletonAnimation::getSlotAnchorPoint(const char* slotName) {
    return getSlotAnchorPoint(slotName != nullptr ? skeleton_->findSlot(slotName) : nullptr);
}

// Finds where the bone's origin lies within the slot's picture, as a fraction of the picture's
// size, so that a sprite with this anchor point would turn around the bone. A slot without a
// picture gives (0, 0).
Point RVSkeletonAnimation::getSlotAnchorPoint(Slot* slot) {
    if (slot == nullptr || slot->attachment == nullptr) return Point(0, 0);
    const RegionAttachment& a = *slot->attachment;
    const float w = a.width * a.scaleX;
    const float h = a.height * a.scaleY;
    // Guards the divisions at the end against a picture scaled to nothing.
    if (w == 0 || h == 0) return Point(0, 0);
    const float theta = a.rotation * 3.14159265358979f / 180.0f;
    // (-x, -y) points from the picture's centre back to the bone; turning it by minus the rotation
    // puts it into the picture's own axes. With x 20, y 0 and rotation 90 it becomes (0, 20).
    const float px = -a.x * std::cos(theta) + -a.y * std::sin(theta);
    const float py = -a.y * std::cos(theta) - -a.x * std::sin(theta);
    // Adding 0.5 moves the origin from the centre to the corner. For a 100 x 50 picture, (0, 20)
    // gives 0 / 100 + 0.5 = 0.5 and 20 / 50 + 0.5 = 0.9.
    return Point(px / w + 0.5f, py / h + 0.5f);
}

void RVSkeletonAnimation::getSlotInfo(const char* slotName, Point& anchor, Point& position, Size& size,
                                      float& rotation) {
    getSlotInfo(slotName != nullptr ? skeleton_->findSlot(slotName) : nullptr, anchor, position, size,
                rotation);
}

void RVSkeletonAnimation::getSlotInfo(Slot* slot, Point& anchor, Point& position, Size& size,
                                      float& rotation) {
    // An unknown slot leaves all four results untouched, so callers should give them values
    // beforehand.
    if (slot == nullptr) return;
    anchor = getSlotAnchorPoint(slot);
    position = getSlotWorldPosition(slot);
    // The size is taken before the attachment's scaleX and scaleY, while the anchor above is
    // worked out with them.
    size = slot->attachment != nullptr ? Size(slot->attachment->width, slot->attachment->height) : Size(0, 0);
    rotation = slot->bone->rotation;
}

Point RVSkeletonAnimation::getSlotWorldPosition(const char* slotName) {
    return getSlotWorldPosition(slotName != nullptr ? skeleton_->findSlot(slotName) : nullptr);
}

Point RVSkeletonAnimation::getSlotWorldPosition(Slot* slot) {
    return getBoneWorldPosition(slot != nullptr ? slot->bone : nullptr);
}

Point RVSkeletonAnimation::getBoneWorldPosition(const char* boneName) {
    return getBoneWorldPosition(boneName != nullptr ? skeleton_->findBone(boneName) : nullptr);
}

Point RVSkeletonAnimation::getBoneWorldPosition(Bone* bone) {
    // Unknown bone names arrive here as null and give the node's own position; unknown slots do
    // too, by way of getSlotWorldPosition.
    if (bone == nullptr) return getPosition();
    // The root bone is the first: the data keeps parents before their children.
    const Bone& root = skeleton_->bones.front();
    return Point(getPositionX() + root.worldX + bone->worldX, getPositionY() + root.worldY + bone->worldY);
}

void RVSkeletonAnimation::setTouchAbleSize(const Size& size) {
    const Point& anchor = getAnchorPoint();
    // Places the rectangle so that the node's origin falls on the anchor point: 100 x 80 with
    // anchor (0.5, 0) runs from -50 to 50 across and from 0 to 80 upwards.
    setCustomizeTouchRect(Rect(-size.width * anchor.x, -size.height * anchor.y, size.width, size.height),
                          true);
}

// ---------------------------------------------------------------- slot pictures

void RVSkeletonAnimation::setSlotTexture(const char* slotName, const char* image, const char* format) {
    // 1. the slot, without the picture this node put there before
    const int slotIndex = slotName != nullptr ? skeleton_->getData().findSlotIndex(slotName) : -1;
    if (slotIndex < 0 || image == nullptr) return;
    Slot& slot = skeleton_->slots[static_cast<size_t>(slotIndex)];
    // Done before the new picture is looked up, so if that is missing, a replacement set earlier
    // is already gone and the slot is empty. A set-up attachment survives, because it is exchanged
    // only at the end.
    disposeSlotTexture(&slot);

    // 2. the picture and its size
    stage::Texture2D* texture = _loadSkeletonPageTexture(image);
    if (texture == nullptr) {
        stage::log(stage::kLogWarn, kTag, "%s: slot %s: picture %s not found", skeletonDataFile.c_str(),
                   slotName, image);
        return;
    }
    const Size size = texture->getContentSize();

    // 3.-4. a one-region atlas over the whole picture
    char sizeLine[96];
    // The size goes into the text twice, as `size` and as `orig`, so the region counts as
    // untrimmed. A 64 x 32 picture is written as "64.000000, 32.000000".
    std::snprintf(sizeLine, sizeof(sizeLine), "%f, %f", static_cast<double>(size.width),
                  static_cast<double>(size.height));
    // The empty first line opens a page, the image name is that page's picture, and the indented
    // lines describe the region that covers it from 0, 0.
    const std::string text = std::string("\n") + image +
                             "\nformat: " + (format != nullptr ? format : "RGBA8888") +
                             "\nfilter: Nearest,Nearest\nrepeat: none\n" + kSlotAttachmentName +
                             "\n  rotate: false\n  xy: 0, 0\n  size: " + sizeLine + "\n  orig: " + sizeLine +
                             "\n  offset: 0, 0\n  index: -1\n";
    // The page picture is fetched by the same function as above, so a key registered for a texture
    // object works here like a file name.
    std::unique_ptr<Atlas> atlas = Atlas::createFromText(text, "", _loadSkeletonPageTexture, image);
    if (atlas == nullptr) return;

    // 5.-6. its attachment, placed and sized as the slot's set-up attachment
    std::unique_ptr<RegionAttachment> attachment =
        AtlasAttachmentLoader(atlas.get()).newRegionAttachment(kSlotAttachmentName, kSlotAttachmentName);
    if (attachment == nullptr) return;
    // The model is the set-up attachment, not the one showing now, so an animation that has
    // exchanged the slot's picture does not affect where the new one goes.
    const RegionAttachment* setup = slot.data->attachmentName.empty()
                                        ? nullptr
                                        : skeleton_->getAttachment(slotIndex, slot.data->attachmentName);
    if (setup != nullptr) {
        attachment->x = setup->x;
        attachment->y = setup->y;
        attachment->scaleX = setup->scaleX;
        attachment->scaleY = setup->scaleY;
        attachment->rotation = setup->rotation;
        // The set-up size wins over the picture's own: a 200 x 200 image on a 100 x 50 attachment
        // is drawn at 100 x 50.
        attachment->width = setup->width;
        attachment->height = setup->height;
    } else {
        attachment->width = size.width;
        attachment->height = size.height;
    }
    // Must follow the assignments above, because the corner offsets are worked out from those
    // fields.
    attachment->updateOffset();
    // Moving the unique_ptr into the list below does not move the attachment itself, so this
    // pointer stays good.
    slot.attachment = attachment.get();

    // 7. kept until replaced, cleared or the node goes
    slotAtlases.push_back(std::move(atlas));
    // Both lists grow together: entry i of one belongs to entry i of the other, and
    // disposeSlotTexture relies on it.
    slotAttachments.push_back(std::move(attachment));
}

// Registers the texture under a temporary key so that the overload taking a name finds it like a
// file. One fixed key is enough because it is removed again before the method returns.
void RVSkeletonAnimation::setSlotTexture(const char* slotName, stage::Texture2D* texture) {
    _addSlotAttachmentTexture(kSlotTextureKey, texture);
    setSlotTexture(slotName, kSlotTextureKey, "RGBA8888");
    _removeSlotAttachmentTexture(kSlotTextureKey);
}

void RVSkeletonAnimation::clearSlotTexture(const char* slotName) {
    Slot* slot = slotName != nullptr ? skeleton_->findSlot(slotName) : nullptr;
    if (slot == nullptr) return;
    disposeSlotTexture(slot);
    // disposeSlotTexture empties the slot only when it shows a picture made here; this line takes
    // off a set-up attachment as well, so the slot ends up showing nothing.
    slot->attachment = nullptr;
}

// Looks for the picture by the pointer the slot holds now. If the slot is empty or shows a set-up
// attachment, nothing matches and both lists stay as they are.
void RVSkeletonAnimation::disposeSlotTexture(Slot* slot) {
    for (size_t i = 0; i < slotAttachments.size(); ++i) {
        if (slotAttachments[i].get() != slot->attachment) continue;
        // The slot lets go first, then the attachment is freed, and last the atlas it was made
        // from.
        slot->attachment = nullptr;
        slotAttachments.erase(slotAttachments.begin() + static_cast<std::ptrdiff_t>(i));
        slotAtlases.erase(slotAtlases.begin() + static_cast<std::ptrdiff_t>(i));
        // Leaves at once, since erasing has shifted the entries and a slot can match only one of
        // them.
        return;
    }
}
