// RVSkeletonAnimation: the framework's skeleton animation node, the engine's
// skeleton player with the RVBase touch behaviour, so an animated character
// laid out from a JSON layout can be clicked and dragged, told to play named
// animations on tracks, asked where its slots and bones are, and given
// another picture for a single slot. Its data is owned (made from files),
// shared through the skeleton data cache (an RVSkeletonData it retains), or
// borrowed from another node that outlives it. Pictures put on slots are
// owned by the node (one small atlas and attachment each) and disposed when
// replaced, cleared or when the node goes away. It registers with the touch
// dispatcher on entering the stage only when clickable or moveable. Handler
// targets are not retained. Factories return autoreleased nodes; main (GL)
// thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/nodes/RVBase.h"
#include "stage/base/RefPtr.h"
#include "stage/input/TouchDelegate.h"
#include "stage/skeleton/SkeletonAnimation.h"

class RVSkeletonData;
namespace stage {
class Texture2D;
}

class RVSkeletonAnimation;
/// (node, track).
using SEL_SkeletonCompleted = void (stage::Ref::*)(RVSkeletonAnimation*, int);
/// (node, event name, float value, int value, string value or "", track).
using SEL_SkeletonEvent = void (stage::Ref::*)(RVSkeletonAnimation*, const std::string&, float, int,
                                               const std::string&, int);
#define skeletoncompleted_selector(method) STAGE_SELECTOR(SEL_SkeletonCompleted, method)
#define skeletonevent_selector(method) STAGE_SELECTOR(SEL_SkeletonEvent, method)

class RVSkeletonAnimation : public stage::skeleton::SkeletonAnimation,
                            public stage::TouchDelegate,
                            public RVBase {
public:
    /// Reads both files (scale multiplies positions and sizes); the node owns the data. Null, logged, on
    /// failure.
    static RVSkeletonAnimation* createWithFile(const char* jsonFile, const char* atlasFile, float scale);
    /// Reads the skeleton on an atlas the caller keeps alive longer than the node.
    static RVSkeletonAnimation* createWithFile(const char* jsonFile, stage::skeleton::Atlas* atlas,
                                               float scale);
    /// Shares cached data (retained).
    static RVSkeletonAnimation* createWithData(RVSkeletonData* data);
    /// Uses existing data without owning it (its owner outlives the node).
    static RVSkeletonAnimation* createWithData(const stage::skeleton::SkeletonData* data);

    ~RVSkeletonAnimation() override;

    // Engine overrides.
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchMoved(stage::Touch* touch) override;
    void onTouchEnded(stage::Touch* touch) override;
    void onTouchCancelled(stage::Touch* touch) override;

    // Node-kind operations (slot order).
    stage::Node* nodeInstance() override { return this; }
    void loadSpriteTexture(bool) override {}
    void unloadSpriteTexture() override {}
    /// The size of the skeleton's bounding box.
    stage::Size getContentScaleSize() override;
    stage::Rect getContentRectInWorld() override;
    stage::Rect getContentRectNotTransform() override;
    void setOpacity2(uint8_t) override {}
    void setColor2(const stage::Color3B& color) override;
    stage::Color3B getColor2() override { return color2; }
    void runActionFadeIn(float duration, float delay = 0, bool show = false, int depth = 0,
                         bool stopFirst = false) override;
    void runActionFadeOut(float duration, float delay = 0, bool hide = false, int depth = 0,
                          bool stopFirst = false) override;
    void runActionFadeTo(float duration, uint8_t opacity, float delay = 0, bool stopFirst = false) override;
    /// A new node on the shared data, else from the two files at scale 1; copies the
    /// RVBase properties, opacity and colour 2. Null when neither is available.
    RVBase* clone(bool withEvents, bool deep) override;
    /// A new node on this node's data (not owning it), same file names; with
    /// `withProperties` also the RVBase properties (`withEvents` passed on), opacity and colour 2.
    virtual RVSkeletonAnimation* cloneWithSkeletonData(bool withProperties, bool withEvents);
    void loadSpriteTextureAddSuffix(const char*, const char*, bool) override {}
    void loadSpriteTextureRemoveSuffix(const char*, bool) override {}
    /// Registers as a one-touch handler, only when clickable or moveable.
    void addTouchDelegate() override;
    /// The custom touch rectangle when set, else the skeleton's bounds (parent space).
    bool containsTouchLocation(stage::Touch* touch) override;

    // Animation control; tracks are the animation state's.
    void playAnimation(const char* name, bool loop, int track);
    void addAnimation(const char* name, bool loop, int track, float delay);
    void stopAnimation(int track);
    void clearAllAnimation();
    const stage::skeleton::Animation* getAnimation(const char* name) const;
    /// Mix duration (seconds) from the first animation to the second; the last argument is unused.
    void setAnimationMix(const char* from, const char* to, float duration, int unused);
    /// The same duration for every ordered pair of different names.
    void setAnimationMix(const char** names, int count, float duration, int unused);
    bool isSkeletonAniCompleted(int track) const;
    bool isAnimationLoop(int track) const;
    /// "" once a non-looping animation has finished; else the current animation's name.
    std::string getPlayingAnimationName(int track) const;
    /// The name of the last animation started on the track, or "".
    std::string getAnimationName(int track) const;
    void setOnSkeletonCompleted(stage::Ref* target, SEL_SkeletonCompleted handler);
    void setOnSkeletonEventsTrigger(stage::Ref* target, SEL_SkeletonEvent handler);
    /// False for an unknown skin.
    bool setSkin(const char* name);
    /// Makes the node clickable (its own click handler, replaced by any later
    /// one): a tap plays `tap` once on track 0, then `resume` (may be null) with
    /// `resumeLoop`, mixing briefly between the two.
    void setTapAnimation(const char* tap, const char* resume, bool resumeLoop);

    // Geometry (points). World positions here are the node's position plus the
    // root bone's and the bone's skeleton positions; scale and rotation are not applied.
    stage::Point getSlotAnchorPoint(const char* slotName);
    stage::Point getSlotAnchorPoint(stage::skeleton::Slot* slot);
    /// Anchor point, position, the attachment's size and the slot bone's local rotation.
    void getSlotInfo(const char* slotName, stage::Point& anchor, stage::Point& position, stage::Size& size,
                     float& rotation);
    void getSlotInfo(stage::skeleton::Slot* slot, stage::Point& anchor, stage::Point& position,
                     stage::Size& size, float& rotation);
    stage::Point getSlotWorldPosition(const char* slotName);
    stage::Point getSlotWorldPosition(stage::skeleton::Slot* slot);
    stage::Point getBoneWorldPosition(const char* boneName);
    stage::Point getBoneWorldPosition(stage::skeleton::Bone* bone);
    /// A touch rectangle of that size around the node's origin, placed by its anchor point.
    void setTouchAbleSize(const stage::Size& size);

    // Slot pictures.
    /// Shows `image` (a registered texture's name or a picture path) on the slot,
    /// stretched to the slot's set-up attachment; `format` is the pixel format's name.
    void setSlotTexture(const char* slotName, const char* image, const char* format);
    void setSlotTexture(const char* slotName, stage::Texture2D* texture);
    /// Disposes the picture this node put on the slot and leaves the slot empty.
    void clearSlotTexture(const char* slotName);
    size_t getSlotTextureCount() const { return slotAttachments.size(); }

    const std::string& getSkeletonDataFile() const { return skeletonDataFile; }
    const std::string& getAtlasFile() const { return atlasFile; }
    bool isOwnsSkeletonData() const { return ownsSkeletonData; }
    RVSkeletonData* getSharedData() const { return sharedData; }
    bool isTouchRegistered() const { return touchRegistered; }

protected:
    RVSkeletonAnimation() = default;
    void onAnimationStateEvent(int track, stage::skeleton::EventType type,
                               const stage::skeleton::Animation* animation,
                               const stage::skeleton::Event* event, int loopCount) override;

private:
    /// Disposes this node's picture on the slot when the slot shows it.
    void disposeSlotTexture(stage::skeleton::Slot* slot);
    void copyLookTo(RVSkeletonAnimation* copy, bool withEvents);
    void onTapped(stage::Node* node, void* touch);
    /// Stops the node's actions and scheduled callbacks but keeps the skeleton playing.
    void stopBeforeFade();

    std::string skeletonDataFile;
    std::string atlasFile;
    std::vector<std::unique_ptr<stage::skeleton::Atlas>> slotAtlases;
    std::vector<std::unique_ptr<stage::skeleton::RegionAttachment>>
        slotAttachments;                   // aligned with slotAtlases
    RVSkeletonData* sharedData = nullptr;  // retained
    /// The node whose owned data this copy poses from (retained, so the data outlives the copy).
    stage::RefPtr<RVSkeletonAnimation> dataOwner;
    bool ownsSkeletonData = true;
    bool touchRegistered = false;
    RVHandlerTarget completedTarget;
    SEL_SkeletonCompleted onCompleted = nullptr;
    RVHandlerTarget eventTarget;
    SEL_SkeletonEvent onEvent = nullptr;
    std::map<int, std::string> trackAnimationNames;
    std::string tapAnimation;
    std::string resumeAnimation;
    bool resumeLoop = false;
    stage::Color3B color2 = stage::Color3B::WHITE;
};
