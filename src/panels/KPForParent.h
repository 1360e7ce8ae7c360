// KPForParent: the parental gate, a small task in front of something meant
// for grown-ups. A panel shows a number (2, 3 or 4, drawn at random) and an
// animated bird; the grown-up must tap the bird exactly that many times, each
// tap within 2 s of the previous one, and leave it alone for 1.5 s after the
// last. Only then does the owner's callback run, exactly once. A wrong count,
// a pause or the close button closes the gate without calling back. One gate
// shows at a time in the process (s_isShowing). The gate is a child of its
// owner (the callback's target, not retained); the panel and the dialog are
// owned through the scene graph. Main (GL) thread only.
#pragma once

#include <string>

#include "stage/base/Ref.h"
#include "stage/core/Layer.h"

class RVSpriteAni;
class RVSpritePList;

namespace kp {

class KPModalDialog;

/// The gate's callback: (value, text), both handed back as given to show.
using SEL_KPForParentCallback = void (stage::Ref::*)(int value, const char* text);
#define kpforparent_selector(method) STAGE_SELECTOR(::kp::SEL_KPForParentCallback, method)

class KPForParent : public stage::Layer {
public:
    static constexpr const char* kDescriptionFile = "forParent/dialog.plist";
    static constexpr const char* kBirdFramesPrefix = "forParent/bird";
    static constexpr int kBirdFrameCount = 4;
    static constexpr float kBirdFrameDelay = 0.2f;
    /// The sub-node tags of the description.
    static constexpr int kCloseButtonTag = 1;
    static constexpr int kBirdTag = 2;
    static constexpr int kDefaultTouchPriority = -200000;
    /// Seconds: the longest pause between taps, the wait after the last one,
    /// and from closing until the gate leaves its owner.
    static constexpr float kTapTimeout = 2.0f;
    static constexpr float kPassDelay = 1.5f;
    static constexpr float kRemoveDelay = 1.0f;

    /// -1 never shown in this process, 1 a gate is showing, 0 closed.
    static int s_isShowing;

    /// Shows a gate on `parent` (also the callback's target) unless one is
    /// showing; the first gate of the process seeds the random generator.
    /// `touchPriority` 0 means the default. Returns the gate, or null when
    /// none was shown (one already showing, or no panel: logged).
    static KPForParent* show(stage::Node* parent, int zOrder, SEL_KPForParentCallback callback, int value,
                             const char* text, int touchPriority);

    bool init(stage::Node* owner, SEL_KPForParentCallback ownerCallback, int ownerValue,
              const char* ownerText, int touchPriority);
    void show();
    /// Plays "close" and closes without calling back; the gate leaves its owner 1 s later.
    void closeMe();
    /// Calls back and leaves the owner at once.
    void passedAndCloseMe();
    void onButtonClick(stage::Node* node, void* data);

    int getRequiredTaps() const { return requiredTaps; }
    int getTapCount() const { return tapCount; }
    KPModalDialog* getDialog() const { return dialog; }
    RVSpritePList* getPanel() const { return panel; }
    RVSpriteAni* getBird() const { return bird; }
    /// Back to a new process's state (tests).
    static void resetStateForTests() { s_isShowing = -1; }

private:
    KPForParent() = default;
    using stage::Layer::init;

    KPModalDialog* dialog = nullptr;  // a child
    stage::Node* target = nullptr;    // not retained: the parent, which outlives its child
    SEL_KPForParentCallback callback = nullptr;
    int value = 0;
    std::string text;
    int requiredTaps = 0;
    int tapCount = 0;
    unsigned int birdSoundId = 0;
    RVSpritePList* panel = nullptr;  // owned through the dialog
    RVSpriteAni* bird = nullptr;     // a sub-node of the panel
    /// Set once the gate is passed or closed: the panel's buttons still take
    /// taps while it shrinks away, and they must change nothing then.
    bool finished = false;
};

}  // namespace kp
