#include "framework/nodes/RVButton.h"

#include "framework/utils/RVUtils.h"
#include "stage/actions/ScaleTo.h"
#include "stage/actions/Sequence.h"
#include "stage/base/Create.h"
#include "stage/text/LabelTTF.h"

clickEffectType RVButton::s_defaultClickEffect = kClickEffectNone;
const char* RVButton::s_defaultClickSoundName = "button";

RVButton::RVButton() : buttonClickEffect(s_defaultClickEffect), clickSoundName(s_defaultClickSoundName) {}

RVButton* RVButton::create(const std::string& file) {
    return stage::makeAutoreleased(new RVButton(),
                                   [&](RVButton* button) { return button->initWithFile(file); });
}

RVButton* RVButton::create() { return stage::makeAutoreleased(new RVButton(), &RVButton::init); }

void RVButton::checkLabelControl() {
    if (titleLabel != nullptr) return;
    titleLabel = stage::LabelTTF::create("", "Arial", 20);
    if (titleLabel == nullptr) return;
    titleLabel->setAnchorPoint(stage::Point(0.5f, 0.5f));
    const stage::Size& size = getContentSize();
    titleLabel->setPosition(stage::Point(size.width / 2, size.height / 2));
    titleLabel->setVisible(false);
    addChild(titleLabel);
}

void RVButton::setTitle(const char* text) {
    checkLabelControl();
    if (titleLabel == nullptr) return;
    // Null both clears and hides the label, while an empty non-null string leaves it visible with
    // nothing to draw.
    titleLabel->setString(text != nullptr ? text : "");
    titleLabel->setVisible(text != nullptr);
}

void RVButton::setTitleFont(const char* fontName) {
    checkLabelControl();
    if (titleLabel != nullptr && fontName != nullptr) titleLabel->setFontName(fontName);
}

void RVButton::setTitleColor(const stage::Color3B& color) {
    checkLabelControl();
    if (titleLabel != nullptr) titleLabel->setColor(color);
}

void RVButton::setTitleFontSize(float size) {
    checkLabelControl();
    if (titleLabel != nullptr) titleLabel->setFontSize(size);
}

void RVButton::playEffectScale() {
    // The scale is read once, and the targets are absolute: from 2.0 they are 2.4, 2.0, 2.3, 2.0,
    // 2.2 and 2.0. Started halfway through another bounce, at 1.2 for instance, it would take 1.2
    // as its base and settle there.
    const float sx = getScaleX();
    const float sy = getScaleY();
    auto step = [sx, sy](float factor) { return stage::ScaleTo::create(0.1f, sx * factor, sy * factor); };
    stage::Action* bounce =
        stage::Sequence::create(step(1.2f), step(1.0f), step(1.15f), step(1.0f), step(1.1f), step(1.0f));
    bounce->setTag(kBounceActionTag);
    runAction(bounce);
}

void RVButton::setClickEffectDefault(clickEffectType effect) { s_defaultClickEffect = effect; }

void RVButton::setClickButtonSoundName(const char* name) { s_defaultClickSoundName = name; }

void RVButton::doEventClick(stage::Node* node, void* data) {
    if (buttonClickEffect != kClickEffectNone) {
        // This test stands before the sound, so a dropped click is silent too. With feedback off
        // it is skipped, and clicks pass even during a bounce.
        if (getActionByTag(kBounceActionTag) != nullptr) return;
        if (clickSoundName != nullptr) RVUtils::playEffect(clickSoundName, false);
        if (buttonClickEffect == kClickEffectSoundAndScale) playEffectScale();
    }
    RVSprite::doEventClick(node, data);
}
