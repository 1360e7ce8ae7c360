// RVButton: a framework sprite with an optional centred text title and an
// optional click feedback, a sound and a short bounce. While a bounce runs,
// further clicks are dropped, handler included. Touches, pressed and disabled
// pictures come from RVSprite and RVBase. The title label is a child of the
// button (owned through the scene graph); the sound names are borrowed texts
// that their owners keep alive. Main (GL) thread only.
#pragma once

#include <string>

#include "framework/nodes/RVSprite.h"
#include "stage/base/Color.h"

namespace stage {
class LabelTTF;
}

/// The feedback of a click: none, the sound and the bounce, or (any other value) the sound only.
enum clickEffectType : int {
    kClickEffectNone = 0,
    kClickEffectSoundAndScale = 1,
    kClickEffectSound = 2,
};

class RVButton : public RVSprite {
public:
    /// The tag of the bounce action.
    static constexpr int kBounceActionTag = 6387;

    /// A button of a picture file, like RVSprite::create(file); null when it does not load.
    static RVButton* create(const std::string& file);
    /// An empty button.
    static RVButton* create();

    /// Shows `text` as the title; null hides the title.
    void setTitle(const char* text);
    void setTitleFont(const char* fontName);
    void setTitleColor(const stage::Color3B& color);
    void setTitleFontSize(float size);
    /// The title label, or null before the first title operation.
    stage::LabelTTF* getTitleControl() const { return titleLabel; }
    /// Makes the title label on first use: empty, "Arial" 20, centred on the
    /// current content size, hidden. It keeps its place when the picture changes.
    void checkLabelControl();

    /// Runs the bounce (tag kBounceActionTag): six scale steps of 0.1 s to
    /// 1.2, 1.0, 1.15, 1.0, 1.1 and 1.0 times the scale the button has when
    /// the bounce starts.
    void playEffectScale();

    /// The feedback of this button (initially the process-wide default).
    clickEffectType getClickEffectType() const { return buttonClickEffect; }
    void setClickEffectType(clickEffectType effect) { buttonClickEffect = effect; }
    /// The effect key played on click (borrowed; null plays none).
    const char* getClickSoundName() const { return clickSoundName; }
    void setClickSoundName(const char* name) { clickSoundName = name; }

    /// Defaults for buttons made afterwards: the feedback (initially none) and
    /// the sound key (initially "button"; borrowed, not copied).
    static void setClickEffectDefault(clickEffectType effect);
    static void setClickButtonSoundName(const char* name);

    /// With feedback on: drops the click while a bounce runs; otherwise plays
    /// the sound and (feedback 1) bounces. Then the click handler fires.
    void doEventClick(stage::Node* node, void* data) override;

protected:
    RVButton();

private:
    stage::LabelTTF* titleLabel = nullptr;  // a child of the button, owned through the scene graph
    // Named apart from RVBase::clickEffect (the pressed look), which it would hide.
    clickEffectType buttonClickEffect;
    const char* clickSoundName;  // borrowed

    static clickEffectType s_defaultClickEffect;
    static const char* s_defaultClickSoundName;
};
