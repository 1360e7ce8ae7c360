// RVBase: the touch behaviour every interactive framework node carries as a
// second base class (RVSprite, RVLayer, the skeleton animation node). It turns
// the node's single-touch and all-touches callbacks into ten events, drags the
// node inside an optional rectangle, scales and rotates it with a second
// finger, and gives the node its pressed, selected and disabled looks, the
// toggle selection, copying and saved state. It owns no node: everything
// reaches the node through nodeInstance(). Handler targets are not retained;
// the node itself is kept alive for the length of a touch callback, so a
// handler may remove (and so destroy) it.
// The process-wide values (globalMovingTouchId, toggleSelectedObj) are plain
// statics: main (GL) thread only, like everything here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/nodes/RVHandlerTarget.h"
#include "framework/nodes/RVTouchEvent.h"
#include "stage/base/Color.h"
#include "stage/base/Geometry.h"
#include "stage/base/Handlers.h"
#include "stage/base/Ref.h"

namespace stage {
class Node;
class Sprite;
class Touch;
}  // namespace stage

/// Touch-able, click, double click, moving, move-ended, touch-ended and
/// touch-cancelled handlers: (node, data), data being the touch or an RVTouchEvent.
using SEL_RVTouchHandler = void (stage::Ref::*)(stage::Node*, void*);
/// Before-moving and will-move-to handlers: false refuses the move.
using SEL_RVTouchQuery = bool (stage::Ref::*)(stage::Node*, void*);
/// Selected handler: (node).
using SEL_RVSelectedHandler = void (stage::Ref::*)(stage::Node*);

#define rvtouch_selector(method) STAGE_SELECTOR(SEL_RVTouchHandler, method)
#define rvquery_selector(method) STAGE_SELECTOR(SEL_RVTouchQuery, method)
#define rvselected_selector(method) STAGE_SELECTOR(SEL_RVSelectedHandler, method)

class RVBase {
public:
    /// Instance kinds answered by nodeRVInstanceType.
    static constexpr int kRVInstanceNone = -1;
    static constexpr int kRVInstanceSprite = 1;
    static constexpr int kRVInstanceLayer = 2;
    static constexpr int kRVInstanceSkeleton = 3;
    /// Two touches are one click while they stay this close to the start, per axis (points).
    static constexpr float kClickSlop = 15.0f;
    /// A move of more than this since the previous one changes the drag direction (points).
    static constexpr float kTurnThreshold = 20.0f;

    /// The id of the touch a framework node holds, or -1.
    static int globalMovingTouchId;
    /// The toggle node that is currently selected; cleared when it is destroyed. Not retained.
    static RVBase* toggleSelectedObj;

    RVBase();
    RVBase(const RVBase&) = delete;
    RVBase& operator=(const RVBase&) = delete;

    // ---- Events (slot order). Each calls its handler when the target and the
    // function are set; the two queries answer true without a function.
    virtual void doEventTouchAble(stage::Node* node, void* data);
    virtual void doEventClick(stage::Node* node, void* data);
    virtual void doEventDblClick(stage::Node* node, void* data);
    virtual bool doEventBeforeMoving(stage::Node* node, void* data);
    virtual bool doEventWillMoveTo(stage::Node* node, void* data);
    virtual void doEventMoving(stage::Node* node, void* data);
    virtual void doEventMoveEnded(stage::Node* node, void* data);
    virtual void doEventSelected(stage::Node* node);
    virtual void doEventTouchEnded(stage::Node* node, void* data);
    virtual void doEventTouchCancelled(stage::Node* node, void* data);
    /// Hook for subclasses, run when the node enters the stage; does nothing here.
    virtual void doOnEnter();
    /// Run when the node leaves the stage: resets the touch state when auto-registering.
    virtual void doOnExit();
    virtual ~RVBase();

    // ---- Touch handling.
    /// Registers the node with the touch dispatcher as its flags ask.
    virtual void addTouchDelegate() = 0;
    /// Hit test against the custom touch rectangle or the content rectangle.
    virtual bool containsTouchLocation(stage::Touch* touch);
    /// True claims the touch.
    virtual bool touchBegan(stage::Touch* touch);
    virtual void touchMoved(stage::Touch* touch);
    virtual void touchEnded(stage::Touch* touch);
    /// Fires touch-cancelled, then finishes the touch like an ended one.
    virtual void touchCancelled(stage::Touch* touch);
    /// A new event record for the touch at its current location (owned by the caller).
    virtual std::unique_ptr<RVTouchEvent> newTouchEndedEvent(stage::Touch* touch);
    // Second finger (reaches the node only when registered for all touches).
    virtual void touchesBegan(const std::vector<stage::Touch*>& touches);
    virtual void touchesMoved(const std::vector<stage::Touch*>& touches);
    virtual void touchesEnded(const std::vector<stage::Touch*>& touches);
    virtual void touchesCancelled(const std::vector<stage::Touch*>& touches);

    // ---- Node-kind operations, implemented by the node classes.
    /// The node this behaviour belongs to.
    virtual stage::Node* nodeInstance() = 0;
    virtual void loadSpriteTexture(bool async) = 0;
    virtual void unloadSpriteTexture() = 0;
    /// Content size times scale (a layer: the size of its bounds).
    virtual stage::Size getContentScaleSize() = 0;
    virtual stage::Rect getContentRectInWorld() = 0;
    /// The bounds in the node's own space.
    virtual stage::Rect getContentRectNotTransform() = 0;
    /// Opacity and tint that survive texture reloads (a layer: passed to its RVBase children).
    virtual void setOpacity2(uint8_t opacity) = 0;
    virtual void setColor2(const stage::Color3B& color) = 0;
    virtual stage::Color3B getColor2() = 0;
    /// Fades (seconds); `depth` matters only for layers. `stopFirst` cleans the
    /// node up (stopping its actions and callbacks) before the fade.
    virtual void runActionFadeIn(float duration, float delay = 0, bool evenIfHidden = false, int depth = 0,
                                 bool stopFirst = false) = 0;
    virtual void runActionFadeOut(float duration, float delay = 0, bool hideAtEnd = false, int depth = 0,
                                  bool stopFirst = false) = 0;
    virtual void runActionFadeTo(float duration, uint8_t opacity, float delay = 0,
                                 bool stopFirst = false) = 0;
    /// A new autoreleased copy of the node; returns its RVBase part (null on failure).
    virtual RVBase* clone(bool withEvents, bool deep) = 0;
    /// Stores `enabled` here; the node classes add the disabled look and the recursion.
    virtual void setEnabled(bool enabled, bool recursive);
    virtual bool isEnabled();
    /// Alternative picture: `suffix` (+ `extra`) before the extension, or with
    /// the suffix "|" the explicit file `extra`.
    virtual void loadSpriteTextureAddSuffix(const char* suffix, const char* extra, bool async) = 0;
    virtual void loadSpriteTextureRemoveSuffix(const char* suffix, bool async) = 0;

    // ---- Handlers. A non-null target replaces the one target of all ten
    // handlers; a null target only replaces the function.
    void setOnTouchAble(stage::Ref* target, SEL_RVTouchHandler handler);
    /// Also sets clickAble when the target is not null (likewise below).
    void setOnClick(stage::Ref* target, SEL_RVTouchHandler handler);
    void setOnDblClick(stage::Ref* target, SEL_RVTouchHandler handler);
    void setOnBeforeMoving(stage::Ref* target, SEL_RVTouchQuery handler);
    void setOnWillMoveTo(stage::Ref* target, SEL_RVTouchQuery handler);
    /// Also sets moveAble when the target is not null.
    void setOnMoving(stage::Ref* target, SEL_RVTouchHandler handler);
    void setOnMoveEnded(stage::Ref* target, SEL_RVTouchHandler handler);
    void setOnSelected(stage::Ref* target, SEL_RVSelectedHandler handler);
    void setOnTouchEnded(stage::Ref* target, SEL_RVTouchHandler handler);
    void setOnTouchCancelled(stage::Ref* target, SEL_RVTouchHandler handler);
    stage::Ref* getHandlerTarget() const { return handlers.get(); }

    // ---- Hit and drag area.
    /// Replaces the content rectangle in the hit test; in node space or world space.
    void setCustomizeTouchRect(const stage::Rect& rect, bool inNodeSpace);
    const stage::Rect& getCustomizeTouchRect() const { return customizeTouchRect; }
    bool isCustomTouchRectEnabled() const { return customTouchRectEnabled; }
    /// Goes back to the content rectangle (the rectangle is kept).
    void cancelCustomizeTouchRect() { customTouchRectEnabled = false; }
    /// The rectangle (parent space) the dragged position is clamped into; zero width and height: none.
    void setCustomizeMoveAbleRect(const stage::Rect& rect) { customizeMoveAbleRect = rect; }
    const stage::Rect& getCustomizeMoveAbleRect() const { return customizeMoveAbleRect; }
    void setInvisibleTouchAble(bool able) { invisibleTouchAble = able; }
    bool isInvisibleTouchAble() const { return invisibleTouchAble; }
    void setRelativeMove(bool relative) { relativeMove = relative; }
    bool isRelativeMove() const { return relativeMove; }
    /// The current touch still counts as a click.
    bool isMaybeClick() const { return maybeClick; }
    bool isTouching() const { return touching; }
    bool isMultiTouching() const { return multiTouching; }
    int getTouchId() const { return touchId; }
    int getPrimaryTouchId() const { return primaryTouchId; }

    // ---- Registration.
    /// With `recursive`, the same for every RVBase child, in order.
    void setAutoRegisterTouchDelegate(bool autoRegister, bool recursive);
    bool isAutoRegisterTouchDelegate() const { return autoRegisterTouchDelegate; }
    /// Sets touchPriority and re-prioritises the node's handler when the dispatcher has it.
    void setNewTouchPriority(int priority);
    /// Drops the touch state (and the global touch when this node holds it).
    void resetVariable();

    // ---- Node kinds.
    /// The RVBase part of an RVSprite, RVLayer or skeleton animation node; null otherwise.
    static RVBase* convertToRVBase(stage::Node* node);
    /// 1 sprite, 2 layer, 3 skeleton animation, -1 otherwise (null too).
    static int nodeRVInstanceType(stage::Node* node);
    int getRVInstanceType() { return nodeRVInstanceType(nodeInstance()); }

    // ---- Looks and selection.
    /// Shows (or withdraws) the pressed/selected look: picture, frame, tint, opacity.
    void setEffect(bool on);
    /// Stores the state, shows its look, keeps one toggle-selected node, fires selected.
    void setIsSelected(bool selected);
    bool getIsSelected() const { return isSelected; }
    static RVBase* getToggleSelectedObj() { return toggleSelectedObj; }
    /// The four corner sprites of "base/frameleft.png", created on first use.
    void showSelectedFrame(bool show);
    void resetSelectedFramePos();
    /// `suffix` is borrowed (the caller keeps it alive); a null `extra` keeps the stored text.
    void setSelectedSpriteSuffix(const char* suffix, const char* extra, bool async);
    void setDisabledSpriteSuffix(const char* suffix, const char* extra);
    void setNormalFileName(const std::string& name) { normalFileName = name; }
    const std::string& getNormalFileName() const { return normalFileName; }
    /// An explicit selected picture (suffix "|").
    void setSelectedFileName(const char* name) { setSelectedSpriteSuffix("|", name, false); }
    /// An explicit disabled picture (suffix "|").
    void setDisabledFileName(const char* name) { setDisabledSpriteSuffix("|", name); }
    const char* getSelectedSuffix() const { return selectedSuffix; }
    const std::string& getSelectedFileName() const { return selectedFileName; }
    const char* getDisabledSuffix() const { return disabledSuffix; }
    const std::string& getDisabledFileName() const { return disabledFileName; }
    /// No pressed look at all (a selected suffix still switches the picture).
    void noClickMoveEffect();
    /// The usual pressed look: grey tint 166 and opacity 180.
    void defaultClickMoveEffect();

    // ---- Saved state.
    void saveCurrentPosition();
    const stage::Point& getSavedPosition() const { return savedPosition; }
    void setSavedPosition(const stage::Point& position) { savedPosition = position; }
    /// Moves back over `duration` seconds, or at once when it is not positive.
    void restoreSavedPosition(float duration);
    void saveCurrentScale();
    float getSavedScale() const { return savedScaleX; }
    float getSavedScaleX() const { return savedScaleX; }
    float getSavedScaleY() const { return savedScaleY; }
    void restoreSavedScale(float duration);
    void saveCurrentRotate();
    float getSavedRotate() const { return savedRotate; }
    void restoreSavedRotate(float duration);
    void saveCurrentZOrder();
    int getSavedZOrder() const { return savedZOrder; }
    void restoreSavedZOrder();
    void saveCurrentEnabled(bool recursive);
    /// Copies the saved value back without setEnabled, so the disabled look is not refreshed.
    void restoreSavedEnabled(bool recursive);

    // ---- Ready-made actions on nodeInstance() (seconds, points).
    void runActionRotateForever(float duration);
    void runActionScaleTo(float duration, float scale);
    void runActionScaleTo(float duration, float scaleX, float scaleY);
    void runActionMoveTo(float duration, const stage::Point& target, float delay);
    void runActionMoveTo(float duration, float x, float y, float delay);
    /// Starts hidden at position + offset, then after `delay` shows and moves to the position.
    void runActionMoveIn(float duration, const stage::Point& offset, float delay);
    /// After `delay` moves to position + offset, hides, and goes back to the position.
    void runActionMoveOut(float duration, const stage::Point& offset, float delay);
    /// Removes the node from its parent after `delay` seconds.
    void runActionDelayRemove(float delay);

    // ---- Other.
    void setUserTag(float tag) { userTag = tag; }
    float getUserTag() const { return userTag; }
    /// Not owned.
    void setUserData2(void* data) { userData2 = data; }
    void* getUserData2() const { return userData2; }
    /// Copies transform, look, selection and enabled state (and with events the
    /// handlers and touch properties) from one node to another.
    static void copyProperties(RVBase* source, RVBase* destination, bool withEvents);

    // ---- Public properties (owners set them directly or through the accessors).
    bool isMoveAble() const { return moveAble; }
    void setMoveAble(bool v) { moveAble = v; }
    bool isMoveAbleX() const { return moveAbleX; }
    void setMoveAbleX(bool v) { moveAbleX = v; }
    bool isMoveAbleY() const { return moveAbleY; }
    void setMoveAbleY(bool v) { moveAbleY = v; }
    bool isMoveEffect() const { return moveEffect; }
    void setMoveEffect(bool v) { moveEffect = v; }
    bool isClickAble() const { return clickAble; }
    void setClickAble(bool v) { clickAble = v; }
    int64_t getDblClickInterval() const { return dblClickInterval; }
    void setDblClickInterval(int64_t ms) { dblClickInterval = ms; }
    bool isClickEffect() const { return clickEffect; }
    void setClickEffect(bool v) { clickEffect = v; }
    bool isPinchScaleAble() const { return pinchScaleAble; }
    void setPinchScaleAble(bool v) { pinchScaleAble = v; }
    float getMinPinchScale() const { return minPinchScale; }
    void setMinPinchScale(float v) { minPinchScale = v; }
    float getMaxPinchScale() const { return maxPinchScale; }
    void setMaxPinchScale(float v) { maxPinchScale = v; }
    bool isPinchRotateAble() const { return pinchRotateAble; }
    void setPinchRotateAble(bool v) { pinchRotateAble = v; }
    bool isOpacityEffect() const { return opacityEffect; }
    void setOpacityEffect(bool v) { opacityEffect = v; }
    uint8_t getSelectedOpacity() const { return selectedOpacity; }
    void setSelectedOpacity(uint8_t v) { selectedOpacity = v; }
    bool isColorEffect() const { return colorEffect; }
    void setColorEffect(bool v) { colorEffect = v; }
    const stage::Color3B& getSelectedColor() const { return selectedColor; }
    void setSelectedColor(const stage::Color3B& v) { selectedColor = v; }
    int getTouchPriority() const { return touchPriority; }
    /// Stores the priority only; setNewTouchPriority also tells the dispatcher.
    void setTouchPriority(int v) { touchPriority = v; }
    bool isSwallowTouches() const { return swallowTouches; }
    void setSwallowTouches(bool v) { swallowTouches = v; }
    bool isExclusiveTouch() const { return exclusiveTouch; }
    void setExclusiveTouch(bool v) { exclusiveTouch = v; }
    bool isToggleSelect() const { return toggleSelect; }
    void setToggleSelect(bool v) { toggleSelect = v; }
    bool isToggleExclusive() const { return toggleExclusive; }
    void setToggleExclusive(bool v) { toggleExclusive = v; }
    bool isShowSelectedFrameOnSelect() const { return showSelectedFrameOnSelect; }
    void setShowSelectedFrameOnSelect(bool v) { showSelectedFrameOnSelect = v; }

    bool moveAble = false;
    bool moveAbleX = true;
    bool moveAbleY = true;
    bool moveEffect = true;
    stage::Rect customizeMoveAbleRect;
    bool clickAble = false;
    int64_t dblClickInterval = 250;
    bool clickEffect = true;
    bool pinchScaleAble = false;
    float minPinchScale = 0.5f;
    float maxPinchScale = 2.0f;
    bool pinchRotateAble = false;
    bool opacityEffect = true;
    uint8_t selectedOpacity = 200;
    bool colorEffect = true;
    stage::Color3B selectedColor{166, 166, 166};
    int touchPriority = 0;
    bool swallowTouches = false;
    bool exclusiveTouch = true;
    bool toggleSelect = false;
    bool toggleExclusive = true;
    bool showSelectedFrameOnSelect = false;

protected:
    /// Whether touches show the pressed look for this node's flags.
    bool hasPressedLook() const;
    /// Calls `fn` with the RVBase part of each child of the node, in order;
    /// the children are retained for the walk, so `fn` may change them.
    void forEachRVBaseChild(const std::function<void(RVBase*)>& fn);

    int64_t lastClickTime = 0;
    stage::Sprite* selectedFrameSprites[4] = {nullptr, nullptr, nullptr,
                                              nullptr};  // children of the node, retained
    double lastTouchDistance = 0;
    double lastTouchAngle = 0;
    void* userData2 = nullptr;  // not owned
    stage::Point touchBeganNodePosition;
    stage::Point touchBeganLocation;
    stage::Point touchBeganWorldLocation;
    stage::Point lastLocation;
    stage::Point lastWorldLocation;
    stage::Point turnWorldLocation;
    stage::Point maxWorldOffset;
    bool relativeMove = false;
    int64_t touchBeganTime = 0;
    bool movingRight = false;
    bool movingUp = false;
    bool firstMove = false;
    int touchId = -1;
    int primaryTouchId = -1;
    bool touching = false;
    bool multiTouching = false;
    bool multiTouched = false;
    bool maybeClick = false;
    bool isSelected = false;
    bool customTouchRectEnabled = false;
    bool customTouchRectInNodeSpace = false;
    stage::Rect customizeTouchRect;
    bool enabled = true;
    bool invisibleTouchAble = false;
    const char* selectedSuffix = nullptr;  // borrowed: the caller keeps the text alive
    std::string selectedFileName;
    bool selectedAsync = false;
    std::string normalFileName;
    const char* disabledSuffix = nullptr;  // borrowed
    std::string disabledFileName;
    float userTag = -1.0f;
    stage::Point savedPosition;
    float savedScaleX = 1.0f;
    float savedScaleY = 1.0f;
    int savedZOrder = 0;
    float savedRotate = 0;
    bool savedEnabled = true;
    bool autoRegisterTouchDelegate = true;

    RVHandlerTarget handlers;
    SEL_RVTouchHandler onClick = nullptr;
    SEL_RVTouchHandler onDblClick = nullptr;
    SEL_RVTouchHandler onMoveEnded = nullptr;
    SEL_RVTouchHandler onMoving = nullptr;
    SEL_RVTouchHandler onTouchAble = nullptr;
    SEL_RVSelectedHandler onSelected = nullptr;
    SEL_RVTouchHandler onTouchEnded = nullptr;
    SEL_RVTouchQuery onBeforeMoving = nullptr;
    SEL_RVTouchQuery onWillMoveTo = nullptr;
    SEL_RVTouchHandler onTouchCancelled = nullptr;

private:
    /// The end algorithm shared by touchEnded and touchCancelled.
    void finishTouch(stage::Touch* touch);
};
