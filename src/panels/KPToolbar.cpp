/*
 * Collects presses from image items, sprite buttons and the back key into onMenuClick, which
 * handles the music switch itself and then calls the owner. Image items live in the menu node and
 * sprite buttons directly under the toolbar, so lookups by tag search both. The switch's picture
 * is derived from the global mute state by musicButtonStatus, on entering the stage and after each
 * toggle. init must have succeeded before items are added or looked up, since both use the menu
 * node.
 */
#include "panels/KPToolbar.h"

#include "framework/nodes/RVSprite.h"
#include "framework/utils/RVUtils.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/base/RefPtr.h"
#include "stage/menus/Menu.h"
#include "stage/menus/MenuItemImage.h"

namespace kp {

// Static, so the minimum gap between two reports holds across all toolbars, even when the screen
// changes in between.
int64_t KPToolbar::s_keyMenuClickedTime = 0;

KPToolbar* KPToolbar::create(stage::Ref* ownerTarget, stage::SEL_MenuHandler handler) {
    return stage::makeAutoreleased(new KPToolbar(),
                                   [&](KPToolbar* toolbar) { return toolbar->init(ownerTarget, handler); });
}

KPToolbar::~KPToolbar() = default;

bool KPToolbar::init(stage::Ref* ownerTarget, stage::SEL_MenuHandler handler) {
    if (!RVLayer::init()) return false;
    setKeypadEnabled(true);
    target = ownerTarget;
    selector = handler;
    menu = stage::Menu::create();
    if (!menu) return false;
    menu->setTag(kMenuTag);
    // With the menu at the origin, item positions are the toolbar's own coordinates, the same as
    // for sprite buttons.
    menu->setPosition(0, 0);
    addChild(menu, 1);
    return true;
}

void KPToolbar::onEnter() {
    RVLayer::onEnter();
    // The mute state is global and may have changed while this toolbar was off the stage.
    musicButtonStatus();
}

void KPToolbar::onMenuClick(stage::Ref* item) {
    // The owner's handler may remove the item.
    stage::RefPtr<stage::Ref> keepAlive(item);
    // The tag belongs to Node, not Ref. An item that is no node skips the music check but still
    // reaches the owner.
    auto* node = dynamic_cast<stage::Node*>(item);
    if (node && node->getTag() == kMusicItemTag) {
        RVUtils::setIsBGMusicMute(!RVUtils::getIsBGMusicMute());
        // Effects copy the new music state instead of being toggled themselves, so the two end up
        // equal even if they differed: music on with effects muted becomes both muted.
        RVUtils::setIsEffectMute(RVUtils::getIsBGMusicMute());
        musicButtonStatus();
    }
    // Called last, so the owner's handler already finds the new mute state.
    if (target && selector) (target->*selector)(item);
}

void KPToolbar::onSpriteItemClick(stage::Node* node, void*) { onMenuClick(node); }

void KPToolbar::keyBackClicked() {
    // Goes by the tag alone, so a back button that is hidden or disabled still answers the key.
    if (stage::Node* back = getItemByTag(kBackItemTag)) onMenuClick(back);
}

void KPToolbar::keyMenuClicked() {
    stage::log(stage::kLogDebug, "RVUtils", "%s: %s", "keyMenuClicked", "android on menu button click.");
    int64_t now = RVUtils::millisecond();
    // With the last report at 10000, a press at 10999 is dropped and one at 11000 is sent. A
    // dropped press does not move the stored time, so repeated presses cannot hold back the next
    // report.
    if (now - s_keyMenuClickedTime > kMenuKeyInterval) {
        s_keyMenuClickedTime = now;
        RVUtils::callaction_void(kMenuKeyAction, "");
    }
}

// ---------------------------------------------------------------- buttons

stage::MenuItemImage* KPToolbar::createMenuItem(const std::string& normalFile,
                                                const std::string& selectedFile, float x, float y, int tag,
                                                float scale, const std::string& disabledFile,
                                                stage::Ref* ownerTarget, stage::SEL_MenuHandler handler) {
    stage::MenuItemImage* item =
        stage::MenuItemImage::create(normalFile, selectedFile, disabledFile, ownerTarget, handler);
    if (!item) {
        stage::log(stage::kLogWarn, "KPToolbar", "createMenuItem: no picture %s", normalFile.c_str());
        return nullptr;
    }
    item->setScale(scale);
    item->setTag(tag);
    item->setPosition(x, y);
    return item;
}

stage::MenuItemImage* KPToolbar::addMenuItem(const std::string& normalFile, const std::string& selectedFile,
                                             float x, float y, int tag, float scale,
                                             const std::string& disabledFile, int zOrder) {
    // onMenuClick is virtual, and a member pointer to it dispatches virtually, so a subclass that
    // overrides it receives the presses of items made here.
    stage::MenuItemImage* item = createMenuItem(normalFile, selectedFile, x, y, tag, scale, disabledFile,
                                                this, menu_selector(KPToolbar::onMenuClick));
    if (item) menu->addChild(item, zOrder);
    return item;
}

RVSprite* KPToolbar::addSpriteMenuItem(const std::string& file, float x, float y, int tag, float scale,
                                       const char* selectedSeparator, const char* suffix, int zOrder,
                                       int priority) {
    RVSprite* sprite = RVSprite::create(file);
    if (!sprite) {
        stage::log(stage::kLogWarn, "KPToolbar", "addSpriteMenuItem: no picture %s", file.c_str());
        return nullptr;
    }
    sprite->setPosition(x, y);
    sprite->setScale(scale);
    sprite->setTag(tag);
    sprite->setSelectedSpriteSuffix(selectedSeparator, suffix, false);
    sprite->setNewTouchPriority(priority);
    sprite->setOnClick(this, rvtouch_selector(KPToolbar::onSpriteItemClick));
    // Added to the toolbar and not to the menu node, because the sprite takes its touches itself
    // at its own priority.
    addChild(sprite, zOrder);
    return sprite;
}

stage::Node* KPToolbar::getItemByTag(int tag) const {
    // When both parents hold a child with this tag, the one in the menu node wins.
    if (stage::Node* item = menu->getChildByTag(tag)) return item;
    return getChildByTag(tag);
}

// ---------------------------------------------------------------- music switch

void KPToolbar::setMusicButtonFile(const std::string& onFile, const std::string& offFile) {
    musicOnFile = onFile;
    musicOffFile = offFile;
}

void KPToolbar::musicButtonStatus() {
    stage::Node* item = getItemByTag(kMusicItemTag);
    if (!item) return;
    bool muted = RVUtils::getIsBGMusicMute();
    std::string file = muted ? musicOffFile : musicOnFile;
    // The fallback is decided for each state separately: with only the off picture set, the on
    // state uses the default.
    if (file.empty()) file = muted ? kDefaultMusicOffFile : kDefaultMusicOnFile;
    // The switch may be either kind of button, and each has its own way to change its picture; a
    // node of another type is left as it is.
    if (auto* sprite = dynamic_cast<RVSprite*>(item)) {
        sprite->loadSpriteTexture(file, false);
    } else if (auto* image = dynamic_cast<stage::MenuItemImage*>(item)) {
        image->setNormalImageFile(file);
    }
}

}  // namespace kp
