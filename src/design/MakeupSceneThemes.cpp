// MakeupScene's themes: the full-screen chooser of theme pictures (or, in
// its two other modes, of photo frames), choosing a theme (fireworks, a
// jingle, both hands' theme, every node named in the theme table re-skinned)
// and the welcome message shown once per process after the chooser first
// closes.
#include <string>

#include "app/GameApplication.h"
#include "design/DNPageControl.h"
#include "design/DNScrollView.h"
#include "design/MakeupScene.h"
#include "framework/nodes/RVActionRemove.h"
#include "framework/nodes/RVLayer.h"
#include "framework/nodes/RVSprite.h"
#include "framework/utils/RVUtils.h"
#include "model/ModelLayer.h"
#include "panels/KPPopupMenu.h"
#include "stage/actions/ActionEase.h"
#include "stage/actions/DelayTime.h"
#include "stage/actions/FadeTo.h"
#include "stage/actions/ScaleTo.h"
#include "stage/actions/Sequence.h"
#include "stage/base/Log.h"
#include "stage/base/StringFormat.h"
#include "stage/core/Director.h"
#include "stage/core/LayerColor.h"
#include "stage/particles/ParticleSystem.h"

using stage::Point;
using stage::Size;

namespace {

constexpr const char* kWelcomeText =
    "Welcome to Varnelle.|Tap a nail to zoom in, then you can design each one in your own way, or unify all "
    "of them with \"Apply To All\"!";
// Shared by the chooser's scaling and the dim layer's fading, so that both end together.
constexpr float kChooserPopDuration = 0.5f;
// Out of 255, so the dimming is a little under half opaque.
constexpr uint8_t kDimOpacity = 120;

Point windowCentre() {
    Size win = stage::Director::getInstance()->getWinSize();
    return Point(win.width / 2, win.height / 2);
}

/// A picture, or its JPEG twin when the PNG cannot be made.
RVSprite* pictureOrJpeg(const std::string& path) {
    if (RVSprite* sprite = RVSprite::create(path)) return sprite;
    // This form of replace returns a new string and leaves path alone. The result can still be
    // null, so the caller has to test it.
    return RVSprite::create(RVUtils::replace(path.c_str(), ".png", ".jpg"));
}

}  // namespace

// A non-null themeScroller means the chooser is open, and that decides between opening and
// closing. The mode matters for opening alone: it selects the pictures, their click handler and
// the rule for the demonstration.
void MakeupScene::setupOptionalThemes(bool show, int mode, bool animated) {
    if (themePageControl) themePageControl->setVisible(false);

    if (themeScroller) {
        if (show) return;
        // Close: shrink and fade away, or go at once.
        if (animated) {
            // The chooser stays on screen for another half second, so scrolling and the pages are
            // switched off first; otherwise a second tap could land while it shrinks.
            themeScroller->scrollEnabled = false;
            for (stage::Node* page : themeScroller->pages) {
                if (auto* base = dynamic_cast<RVLayer*>(page)) base->setEnabled(false, true);
            }
            themeScroller->runAction(stage::Sequence::create(
                stage::EaseBackIn::create(stage::ScaleTo::create(kChooserPopDuration, 0.5f * TO_SCALE_WIDTH)),
                RVActionRemove::create()));
            if (themeDimLayer) {
                themeDimLayer->runAction(stage::Sequence::create(
                    stage::FadeTo::create(kChooserPopDuration, 0), RVActionRemove::create()));
            }
        } else {
            themeScroller->removeFromParentAndCleanup(true);
            if (themeDimLayer) themeDimLayer->removeFromParentAndCleanup(true);
        }
        // The pointers are cleared while the nodes may still be playing their closing actions. The
        // scene holds them as children until then, and the next opening builds new ones.
        themeScroller = nullptr;
        themeDimLayer = nullptr;
        // One second is longer than the half second of the closing animation, so the pictures are
        // off the screen by the time memory is cleared.
        scheduleOnce(schedule_selector(MakeupScene::clearMemory), 1.0f);
        return;
    }
    if (!show) return;

    stage::Director* director = stage::Director::getInstance();
    const Size win = director->getWinSize();
    const Point origin = director->getVisibleOrigin();
    setBottonFrameIsVisible(false);
    if (popMenu) popMenu->closeMenu(true, false);

    // Made once and then kept: closing hides the dots, while the scroller and the dim layer are
    // built anew each time.
    if (!themePageControl) {
        themePageControl = DNPageControl::create("dotGray.png", "dotWhite.png", 20);
        if (themePageControl) {
            // Must agree with the six pages built in the loop below, which also needs six entries
            // in kThemeNames.
            themePageControl->setNumberOfPages(6);
            themePageControl->setScale(TO_SCALE_WIDTH);
            themePageControl->setPosition(win.width / 2, origin.y + 130);
            addChild(themePageControl, 1002);
        }
    }
    if (themePageControl) {
        themePageControl->setVisible(true);
        themePageControl->setCurrentPage(1);
    }

    // Scaled by the width factor, pages this size cover the whole screen.
    const Size size(win.width / TO_SCALE_WIDTH, win.height / TO_SCALE_HEIGHT);
    themeScroller = DNScrollView::create(size, kScrollDirectionHorizontal, 0, this, nullptr);
    themeScroller->setTouchPriority(kChooserPriority);
    themeScroller->bounceable = false;

    const std::string current = currentThemeName();
    // Pages are counted from 1 and the loop from 0, so a match at i = 2 selects page 3. Photo
    // frames, or a theme name that is not in the list, leave it at page 1.
    int selected = 1;
    for (int i = 0; i < 6; ++i) {
        const std::string name = kThemeNames[i];
        if (mode == kChooserThemes && name == current) selected = i + 1;
        // A tap beside the picture closes the chooser.
        RVLayer* page = RVLayer::create();
        page->setContentSize(size);
        page->noClickMoveEffect();
        page->setSwallowTouches(true);
        page->setCustomizeTouchRect(stage::Rect(0, 0, size.width, size.height), true);
        page->setOnClick(this, rvtouch_selector(MakeupScene::leaveOptionalThme));
        page->setNewTouchPriority(kChooserPagePriority);

        const std::string path = mode == kChooserThemes
                                     ? stage::formatString("game/welcome/%s/001.png", name.c_str())
                                     : stage::formatString("game/kits/show/%s/icon.png", name.c_str());
        if (RVSprite* picture = pictureOrJpeg(path)) {
            picture->setPosition(size.width / 2, size.height / 2);
            picture->noClickMoveEffect();
            picture->setSwallowTouches(true);
            picture->setNewTouchPriority(kChooserPicturePriority);
            // The click handler receives the node and not the name, so the name travels with the
            // picture; changeToAnotherTheme reads it back.
            picture->setUserObject(stage::String::create(name));
            if (mode == kChooserThemes) {
                picture->setOnClick(this, rvtouch_selector(MakeupScene::changeToAnotherTheme));
            } else {
                // Both photo frame modes share one handler, and the tag tells it which of them is
                // open.
                picture->setTag(mode);
                picture->setOnClick(this, rvtouch_selector(MakeupScene::photoFramePicked));
            }
            page->addChild(picture, 10);
        } else {
            stage::log(stage::kLogWarn, "MakeupScene", "no chooser picture %s", path.c_str());
        }
        // Added even when its picture is missing, so that page numbers keep matching kThemeNames
        // and the dots.
        themeScroller->addChild(page);
    }

    themeScroller->ignoreAnchorPointForPosition(false);
    // With the anchor in the middle the chooser grows and shrinks about the centre of the window.
    // It starts at half of its final scale, the same value the closing animation shrinks it to.
    themeScroller->setAnchorPoint(Point(0.5f, 0.5f));
    themeScroller->pagingEnabled = true;
    themeScroller->setScale(0.5f * TO_SCALE_WIDTH);
    themeScroller->setPosition(windowCentre());
    addChild(themeScroller, 1002);

    themeDimLayer = stage::LayerColor::create(stage::Color4B(0, 0, 0, 0), size.width, size.height);
    themeDimLayer->ignoreAnchorPointForPosition(false);
    themeDimLayer->setAnchorPoint(Point(0.5f, 0.5f));
    themeDimLayer->setPosition(windowCentre());
    // One step below the chooser at 1002, so it darkens the scene and not the pictures; the
    // blocker at 1003 lies above both.
    addChild(themeDimLayer, 1001);
    themeDimLayer->runAction(stage::FadeTo::create(kChooserPopDuration, kDimOpacity));

    themeScroller->runAction(
        stage::EaseBackOut::create(stage::ScaleTo::create(kChooserPopDuration, TO_SCALE_WIDTH)));

    // The first time, every page glides by once, behind a blocker that holds all touches.
    bool demonstrate = false;
    // Themes are demonstrated at each opening until s_themeChooserLeft is set by leaving or
    // choosing. The two photo frame modes share one flag, set as soon as either is opened.
    if (mode == kChooserThemes) {
        demonstrate = !s_themeChooserLeft;
    } else if (!s_showChooserDemoDone) {
        s_showChooserDemoDone = true;
        demonstrate = true;
    }
    if (demonstrate) {
        // A duration of 0 jumps to one end, so the glide that follows runs over the whole row.
        themeScroller->setContentOffsetWithDuration(themeScroller->getMinScrollOffset(), 0);
        themeScroller->setContentOffsetWithDuration(themeScroller->getMaxScrollOffset(),
                                                    kChooserDemoDuration);
        RVLayer* blocker = RVLayer::create();
        blocker->setContentSize(size);
        blocker->noClickMoveEffect();
        blocker->setClickAble(true);
        blocker->setSwallowTouches(true);
        // Reaches one full size beyond the layer on each side: for a width of 320 it runs from
        // -320 to 640.
        blocker->setCustomizeTouchRect(
            stage::Rect(-size.width, -size.height, 3 * size.width, 3 * size.height), false);
        blocker->setNewTouchPriority(kBlockerPriority);
        addChild(blocker, 1003);
        // The blocker lasts exactly as long as the glide; without its removal the chooser would
        // stay closed to touches.
        blocker->runAction(stage::Sequence::create(stage::DelayTime::create(kChooserDemoDuration),
                                                   RVActionRemove::create()));
    } else {
        themeScroller->setScrollToPage(selected, 0);
        if (themePageControl) themePageControl->setCurrentPage(selected);
    }
}

void MakeupScene::leaveOptionalThme(stage::Node*, void*) {
    // The mode passed here has no effect, since the closing branch does not read it.
    setupOptionalThemes(false, kChooserThemes, true);
    // Leaving and choosing share this flag, so whichever comes first schedules the welcome and the
    // other does not schedule it again.
    if (!s_themeChooserLeft) {
        s_themeChooserLeft = true;
        scheduleOnce(schedule_selector(MakeupScene::showWelcome), kWelcomeDelay);
    }
}

void MakeupScene::changeToAnotherTheme(stage::Node* node, void*) {
    if (!RVUtils::canClick(kThemeClickInterval)) return;
    // A node without a name, or with a user object of another type, ends in null here and the tap
    // is ignored.
    auto* text = node ? dynamic_cast<stage::String*>(node->getUserObject()) : nullptr;
    if (!text) return;
    const std::string theme = text->getString();
    RVUtils::umengEvent0(("chooseTheme," + theme).c_str());

    if (fireworks) {
        // One particle system serves every choice: it is moved to the centre and restarted.
        fireworks->setVisible(true);
        fireworks->setPosition(windowCentre());
        fireworks->resetSystem();
    }
    RVUtils::playEffect(stage::formatString("theme%i", RVUtils::randomInt(3) + 1).c_str());

    // The theme is applied before the chooser starts to close, so the new look is already there as
    // it shrinks away.
    applyTheme(theme);
    setupOptionalThemes(false, kChooserThemes, true);
    if (popMenu) popMenu->closeMenu(true, false);

    if (!s_themeChooserLeft) {
        s_themeChooserLeft = true;
        scheduleOnce(schedule_selector(MakeupScene::showWelcome), kWelcomeDelay);
    }
}

void MakeupScene::applyTheme(const std::string& theme) {
    // Has to be read before the hands are changed, because the up_down picture below is found by
    // the former theme's name.
    const std::string old = currentThemeName();
    for (ModelLayer* hand : {leftHand, rightHand}) {
        if (hand) hand->setCurThemeName(theme.c_str());
    }
    // Every node named in the theme table takes the theme's picture.
    for (const auto& [name, value] : themeConfig) {
        // Works on a copy, so the table keeps its current_theme placeholder for the next change.
        // With theme "abc", a path holding current_theme/001.png becomes abc/001.png.
        std::string file = value.asString();
        RVUtils::replace(file, "current_theme", theme);
        if (name == "music") {
            // The switch shows the picture of the music's state.
            const std::string on = RVUtils::replace(file.c_str(), "005.png", "006.png");
            const std::string off = RVUtils::replace(file.c_str(), "006.png", "005.png");
            if (popMenu) popMenu->setMusicButtonFile(on, off);
            // The file chosen here then goes through loadUINodePicture like that of any other
            // node.
            file = RVUtils::getIsBGMusicMute() ? off : on;
        }
        if (name == "bg") {
            loadBackground(file);
        } else {
            loadUINodePicture(name, file);
        }
    }
    // This picture is worked out from the file it shows now and not from the table, so whatever
    // state it is in survives the change and just the theme part of the path is swapped.
    if (auto* upDown = dynamic_cast<RVSprite*>(uiNodes.at("up_down"))) {
        std::string file = upDown->getSpriteFileName();
        RVUtils::replace(file, old, theme);
        upDown->loadSpriteTexture(file, false);
    }
}

void MakeupScene::loadUINodePicture(const std::string& name, const std::string& file) {
    // A name without a node, or whose node is not an RVSprite, gives null and is skipped, so the
    // theme table may hold entries this scene has no sprite for.
    if (auto* sprite = dynamic_cast<RVSprite*>(uiNodes.at(name))) sprite->loadSpriteTexture(file, false);
}

void MakeupScene::showWelcome(float) {
    // A second guard besides s_themeChooserLeft: the message stays single even if this is
    // scheduled twice.
    if (s_welcomeShown) return;
    s_welcomeShown = true;
    RVUtils::callaction_void_callback(7, kWelcomeMessage, kWelcomeText, this,
                                      rvcallback_selector(MakeupScene::alertMsgCallbackDone));
}
