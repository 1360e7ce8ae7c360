/*
 * Builds the scene around two hands and looks after it on entry, exit and destruction. initMenus
 * takes a layout file apart into a category strip and four control panels and adds an item panel;
 * initHands adds the background and the hands, one of them hidden; initPopMenu builds the corner
 * menu; keepDesign then reopens a chosen design and starts the autosave. Named nodes are kept in
 * uiNodes for later lookup, and currentHand points at the hand in use. Music, ads and the theme
 * chooser wait until the entry transition has finished, and onExit drops pending host answers.
 */
#include "design/MakeupScene.h"

#include <algorithm>
#include <cmath>

#include "app/Common.h"
#include "app/DNGlobal.h"
#include "app/GameApplication.h"
#include "design/DNPageControl.h"
#include "design/DNScrollView.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/nodes/RVLayer.h"
#include "framework/nodes/RVSprite.h"
#include "framework/nodes/RVTouchSize.h"
#include "framework/utils/RVUtils.h"
#include "model/DesignAutosave.h"
#include "model/ModelLayer.h"
#include "panels/KPPopupMenu.h"
#include "stage/actions/ActionEase.h"
#include "stage/actions/MoveTo.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Director.h"
#include "stage/core/Scene.h"
#include "stage/particles/ParticleSystem.h"
#include "stage/render/TextureCache.h"
#include "stage/services/FileUtils.h"
#include "stage/services/PropertyList.h"
#include "stage/services/UserDefault.h"

using stage::Point;
using stage::Size;

namespace {

constexpr const char* kTag = "MakeupScene";

stage::Director* director() { return stage::Director::getInstance(); }

Point windowCentre() {
    Size win = director()->getWinSize();
    return Point(win.width / 2, win.height / 2);
}

/// The anchor placed at the position (layers ignore it otherwise).
void applyAnchor(stage::Node* node, const Point& anchor) {
    node->ignoreAnchorPointForPosition(false);
    node->setAnchorPoint(anchor);
}

// Null for null and for a node of another class, so callers test the result.
RVSprite* spriteOf(stage::Node* node) { return dynamic_cast<RVSprite*>(node); }

}  // namespace

// These outlast a single scene object: what was shown or left once stays so for the rest of the
// run, and a new scene picks it up.
bool MakeupScene::s_themeChooserLeft = false;
bool MakeupScene::s_showChooserDemoDone = false;
bool MakeupScene::s_welcomeShown = false;
bool MakeupScene::s_ringsHintDone = false;
bool MakeupScene::s_fingerHintDone = false;
int MakeupScene::s_hintFrameIndex = -1;

// Must put back each static above to the value in its definition, or one test would leak into the
// next.
void MakeupScene::resetStateForTests() {
    s_themeChooserLeft = false;
    s_showChooserDemoDone = false;
    s_welcomeShown = false;
    s_ringsHintDone = false;
    s_fingerHintDone = false;
    s_hintFrameIndex = -1;
}

// handHint takes the static's value once, here; a later change of the static shows in the next
// scene object.
MakeupScene::MakeupScene() : showAds(!RVUtils::isAdsRemoved()), handHint(!s_fingerHintDone) {}

stage::Scene* MakeupScene::scene() {
    stage::Scene* scene = stage::Scene::create();
    MakeupScene* layer = MakeupScene::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

MakeupScene* MakeupScene::create() {
    return stage::makeAutoreleased(new MakeupScene(), [](MakeupScene* s) { return s->init(); });
}

MakeupScene::~MakeupScene() {
    // A late answer of the host must not reach a scene that is gone.
    RVUtils::cancelActionCallback(this);
    // The hands outlive this destructor by a moment (the node releases its
    // children after it): they must not report to a half-destroyed scene.
    for (ModelLayer* hand : {leftHand, rightHand}) {
        if (hand) hand->setDelegate(nullptr);
    }
    // The scroller holds a plain pointer to its delegate and, being a descendant, can also outlast
    // this body.
    if (itemsScroller) itemsScroller->delegate = nullptr;
    // Balances the retain in initMenus.
    STAGE_SAFE_RELEASE(menuHighlight);
    STAGE_SAFE_RELEASE(itemHighlight);
    stage::TextureCache::getInstance()->removeUnusedTextures();
}

bool MakeupScene::init() {
    if (!stage::Layer::init()) return false;
    // Panels, hands and menu come before keepDesign, which needs both hands and the nodes kept in
    // uiNodes.
    initMenus();
    initHands();
    initPopMenu();
    initParticles();

    // Taps that nothing else takes close the open panels.
    const Point origin = director()->getVisibleOrigin();
    const Size visible = director()->getVisibleSize();
    // The layer starts kEmptySpaceBottom above the visible bottom, so taps in the strip below that
    // do not reach it.
    emptySpaceLayer = RVLayer::create();
    emptySpaceLayer->setContentSize(Size(kItemPanelWidth, visible.height - kEmptySpaceBottom));
    emptySpaceLayer->setPosition(0, origin.y + kEmptySpaceBottom);
    emptySpaceLayer->noClickMoveEffect();
    emptySpaceLayer->setNewTouchPriority(kEmptySpacePriority);
    emptySpaceLayer->setOnClick(this, rvtouch_selector(MakeupScene::uiControlLayerClicked));
    addChild(emptySpaceLayer, -10);

    stage::FileUtils* files = stage::FileUtils::getInstance();
    themeConfig =
        stage::PropertyList::dictionaryFromFile(files->fullPathForFilename("game/json/theme.plist"));
    showConfig = stage::PropertyList::dictionaryFromFile(files->fullPathForFilename("game/json/show.plist"));
    keepDesign();
    return true;
}

// ---------------------------------------------------------------- set-up

void MakeupScene::keepDesign() {
    // Works with two hands or not at all: with one missing, nothing is restored and nothing is
    // autosaved.
    if (!leftHand || !rightHand) return;
    const std::string root = DesignStore::defaultRoot();
    std::string id = DesignAutosave::takeDesignToOpen();
    DesignDocument opened;
    DesignStore::Pictures pictures;
    // The store is asked only for a non-empty id. What is put in place later wins: first the
    // theme, then the content of the hands, then the design's own background.
    if (!id.empty() && DesignStore(root).load(id, opened, pictures)) {
        // The theme first: it goes from the hands' theme to the design's.
        if (!opened.theme.empty()) applyTheme(opened.theme);
        design_snapshot::restore(opened, pictures, leftHand, rightHand);
        if (!opened.background.empty()) loadBackground(opened.background);
        if (opened.currentHand == kRightHandTag && currentHand != rightHand) {
            showHand(rightHand);
            showOtherHandOn(dynamic_cast<RVSprite*>(uiNodes.at("right_hand")));
        }
    } else {
        // An id that did not load is not handed on, so the autosave gets either the opened
        // design's id or an empty one.
        id.clear();
    }
    // Run when the autosave calls it, so it gives the theme, background, skin and hand of that
    // moment rather than those of the set-up.
    auto state = [this] {
        const int skin = stage::UserDefault::getInstance()->getIntegerForKey(kSkinKey, 0);
        return design_snapshot::Scene{currentThemeName(), background ? background->getSpriteFileName() : "",
                                      background, skin, currentHand ? currentHand->getTag() : kLeftHandTag};
    };
    if (DesignAutosave* autosave = DesignAutosave::create(leftHand, rightHand, state, root, id))
        addChild(autosave);
}

void MakeupScene::keepUINode(const std::string& name, stage::Node* node) {
    // Nodes that were not found are left out, so a later lookup has to expect null.
    if (node) uiNodes.insert(name, node);
}

void MakeupScene::initMenus() {
    const Point origin = director()->getVisibleOrigin();
    const Size win = director()->getWinSize();

    // The layout is a source of parts: panels are moved out of it, and the rest goes with it at
    // the end. If it does not load, nothing further is built here and the scrollers and panels
    // stay as they were.
    RVLayerJson* layout = RVLayerJson::create("game/json/themes_ui.json");
    if (!layout) {
        stage::log(stage::kLogError, kTag, "the panels layout game/json/themes_ui.json does not load");
        return;
    }
    applyAnchor(layout, Point(0.5f, 0.5f));
    layout->setPosition(windowCentre());
    layout->setScale(TO_SCALE_WIDTH);
    // Attached, placed and scaled before anything is taken out, because reChildUI reads world
    // positions through it.
    addChild(layout);

    // Once the strip exists, another call keeps the toolbar, strip and item panel and takes just
    // the control panels from a fresh layout.
    if (!menuScroller) {
        // 1. The toolbar at the visible bottom, with its slide button on top.
        RVSprite* toolbar = RVSprite::create("game/menu/live/toolbar.png");
        if (toolbar) {
            toolbar->setAnchorPoint(Point(0.5f, 0));
            toolbar->setScale(TO_SCALE_WIDTH);
            toolbar->setPosition(win.width / 2, origin.y - 2);
            toolbar->saveCurrentPosition();
            addChild(toolbar, 40);
            keepUINode("bottom_bg", toolbar);

            if (RVSprite* upDown = RVSprite::create("game/menu/live/down.png")) {
                upDown->setAnchorPoint(Point(0, 0));
                // In the toolbar's own coordinates: the button stands on the top edge and overlaps
                // it by 3 points.
                upDown->setPosition(0, toolbar->getContentSize().height - 3);
                upDown->setOnClick(this, rvtouch_selector(MakeupScene::upDownBtnDone));
                toolbar->addChild(upDown);
                keepUINode("up_down", upDown);
            }

            // 2. The two-page category strip, turned by code only.
            menuScroller = DNScrollView::create(Size(toolbar->getContentSize().width, kMenuStripHeight),
                                                kScrollDirectionHorizontal, 0, nullptr, nullptr);
            // With scrollEnabled off, onTouchBegan turns touches away while setScrollToPage still
            // works. With paging off, the limits follow the content's width: two pages as wide as
            // the strip allow offsets from minus one width to 0.
            menuScroller->setAnchorPoint(Point(0, 0));
            menuScroller->setPosition(0, 0);
            menuScroller->scrollEnabled = false;
            menuScroller->pagingEnabled = false;
            menuScroller->bounceable = false;
            menuScroller->setTouchPriority(kMenuStripPriority);
            toolbar->addChild(menuScroller, 60);
        } else {
            stage::log(stage::kLogError, kTag, "no toolbar picture game/menu/live/toolbar.png");
        }

        menuHighlight = RVSprite::create("game/menu/buttons/002.png");
        if (menuHighlight) {
            menuHighlight->setVisible(false);
            menuHighlight->setAnchorPoint(Point(0.5f, 0.5f));
            // The highlight has no parent yet, so this reference keeps it until the destructor
            // lets go.
            menuHighlight->retain();
        }

        // The order gives the strip its pages: hand_menu is page 1 and finger_menu page 2,
        // provided both are found.
        for (const char* name : {"hand_menu", "finger_menu"}) {
            RVLayer* page = layout->getSubLayerByKey(name);
            if (!page) {
                stage::log(stage::kLogError, kTag, "the panels layout has no %s", name);
                continue;
            }
            attachMenuTouchEvents(layout, page);
            page->setVisible(true);
            // Removal from the layout may drop the last reference to the page; this one carries it
            // over until the strip retains it.
            stage::RefPtr<RVLayer> keep(page);
            page->removeFromParentAndCleanup(false);
            applyAnchor(page, Point(0.5f, 0.5f));
            if (menuScroller) menuScroller->addChild(page);
        }

        // 3. The item panel hangs just below the visible bottom until a category opens it.
        RVLayer* panel = RVLayer::create();
        panel->setContentSize(Size(kItemPanelWidth, kItemPanelHeight));
        // With the anchor at the top middle, the panel's top edge lies on the visible bottom. This
        // closed place is the one that is saved.
        applyAnchor(panel, Point(0.5f, 1));
        panel->setPosition(win.width / 2, origin.y);
        panel->saveCurrentPosition();
        panel->setScale(TO_SCALE_WIDTH);
        // The open panel keeps the taps its items leave from reaching the empty-space layer.
        panel->setClickAble(true);
        panel->noClickMoveEffect();
        panel->setSwallowTouches(true);
        panel->setNewTouchPriority(kItemPanelPriority);
        addChild(panel, 30);
        keepUINode("bottom_frame", panel);

        // The scene is the delegate here, so it hears of page changes among the items. Anchored
        // top middle at half the panel's width and its full height, the scroller covers the panel
        // exactly.
        itemsScroller = DNScrollView::create(Size(kItemPanelWidth, kItemPanelHeight),
                                             kScrollDirectionHorizontal, 0, this, nullptr);
        itemsScroller->setAnchorPoint(Point(0.5f, 1));
        itemsScroller->bounceable = true;
        itemsScroller->pagingEnabled = true;
        itemsScroller->setPosition(kItemPanelWidth / 2, kItemPanelHeight);
        panel->setEnabled(false, true);
        panel->addChild(itemsScroller, 30);

        itemHighlight = RVSprite::create("game/menu/buttons/001.png");
        if (itemHighlight) {
            itemHighlight->setAnchorPoint(Point(0.5f, 0.5f));
            itemHighlight->setVisible(false);
            itemHighlight->retain();
        }

        itemsPageControl = DNPageControl::create("dotGray.png", "dotWhite.png", 20);
        if (itemsPageControl) {
            // A count of 1 keeps the control hidden until a larger one is set.
            itemsPageControl->setNumberOfPages(1);
            itemsPageControl->setCurrentPage(1);
            itemsPageControl->setPosition(kItemPanelWidth / 2, 120);
            panel->addChild(itemsPageControl, 29);
        }
    }

    // 4. The hand panel and its skin panel.
    handUI = layout->getSubLayerByKey("hand_ui");
    if (handUI) {
        // Buttons are found by name and tagged before the panel leaves the layout. The order of
        // the list sets the tags: skin_color is 1, apply_both 2 and right_hand 3, so a reordered
        // list changes what the handler sees.
        attachPanelButtons(layout, {"skin_color", "apply_both", "right_hand"},
                           rvtouch_selector(MakeupScene::handUIButtonDone));
        reChildUI(handUI);
    }
    handPopUI = layout->getSubLayerByKey("hand_pop_ui");
    if (handPopUI) {
        attachPanelButtons(layout, {"color_1", "color_2", "color_3", "color_4"},
                           rvtouch_selector(MakeupScene::switchSkinColor));
        keepUINode("color_bg", layout->getSubSpriteByKey("color_bg"));
        reChildUI(handPopUI);
        // Saved after reChildUI, so that the open place is in the scene's coordinates, and before
        // the next line moves the panel out sideways.
        handPopUI->saveCurrentPosition();
        handPopUI->setPosition(win.width + kSkinPanelOut, handPopUI->getPositionY());
        handPopUI->setEnabled(false, false);
    }

    // 5. The finger panel and its sticker panel.
    fingerUI = layout->getSubLayerByKey("finger_ui");
    if (fingerUI) {
        attachPanelButtons(layout, {"back", "apply", "return"},
                           rvtouch_selector(MakeupScene::fingerUIButtonDone));
        // The variable holds the button kept as "return", not the one kept as "back".
        if (stage::Node* back = uiNodes.at("return")) back->setVisible(false);
        reChildUI(fingerUI);
    }
    fingerPopUI = layout->getSubLayerByKey("finger_pop_ui");
    if (fingerPopUI) {
        const char* names[] = {"pop_lock",    "pop_ccw_rotate", "pop_zoomin",
                               "pop_zoomout", "pop_cw_rotate",  "pop_delete"};
        // A button's tag is its place in names plus one: pop_lock is 1 and pop_delete 6. The tests
        // on the tag below depend on this order, which makes 2 to 5 the held buttons.
        for (int tag = 1; tag <= 6; ++tag) {
            RVSprite* button = layout->getSubSpriteByKey(names[tag - 1]);
            if (!button) continue;
            button->setTag(tag);
            // Six buttons in a small panel: each touch area fills its place in the grid.
            RVTouchSize::ensureMinimum(button, stage::Size(64, 60));
            button->setClickEffect(false);
            button->setNewTouchPriority(kPanelButtonPriority);
            if (tag >= 2 && tag <= 5) {
                // Held, not clicked: they turn or zoom the sticker until released, and never move.
                button->setClickAble(false);
                button->setMoveAble(true);
                button->setOnTouchAble(this, rvtouch_selector(MakeupScene::fingerUIButtonTouchAble));
                button->setOnWillMoveTo(this, rvquery_selector(MakeupScene::fingerUIButtonWillMove));
                button->setOnTouchEnded(this, rvtouch_selector(MakeupScene::fingerUIButtonTouchEnd));
                button->setSelectedSpriteSuffix("_", "h", false);
            } else {
                button->setOnClick(this, rvtouch_selector(MakeupScene::fingerUIPopButtonDone));
                if (tag == 6) button->setSelectedSpriteSuffix("_", "s", false);
            }
            keepUINode(names[tag - 1], button);
        }
        reChildUI(fingerPopUI);
        // As with the skin panel, the open place is saved before the panel is moved out.
        fingerPopUI->saveCurrentPosition();
        fingerPopUI->setEnabled(false, true);
        fingerPopUI->setPosition(win.width + kFingerPanelOut, fingerPopUI->getPositionY());
    }
    for (const char* name : {"pop_image_bg", "pop_image", "pop_bg"}) {
        keepUINode(name, layout->getSubSpriteByKey(name));
    }
    if (!handUI || !handPopUI || !fingerUI || !fingerPopUI) {
        stage::log(stage::kLogError, kTag, "the panels layout lacks one of its four control panels");
    }

    // Comes last, since the lookups by key need the layout, and parts not moved elsewhere are
    // dropped with it.
    layout->removeFromParentAndCleanup(true);
}

void MakeupScene::attachPanelButtons(RVLayerJson* layout, std::initializer_list<const char*> names,
                                     SEL_RVTouchHandler handler) {
    int tag = 0;
    for (const char* name : names) {
        // Counted before the lookup, so a missing button does not shift the others: without
        // apply_both, right_hand is still 3.
        ++tag;
        RVSprite* button = layout->getSubSpriteByKey(name);
        if (!button) continue;
        button->setTag(tag);
        button->defaultClickMoveEffect();
        button->setNewTouchPriority(kPanelButtonPriority);
        button->setOnClick(this, handler);
        RVTouchSize::ensureMinimum(button);
        keepUINode(name, button);
    }
}

void MakeupScene::reChildUI(RVLayer* panel) {
    stage::Node* parent = panel->getParent();
    if (!parent) return;
    stage::RefPtr<RVLayer> keep(panel);
    // Taken while the panel is still in the layout, whose offset and scale no longer apply after
    // removal. The world point is then used as a position in this layer, which fits as long as the
    // layer itself is neither moved nor scaled.
    const Point place = parent->convertToWorldSpace(panel->getPosition());
    panel->removeFromParentAndCleanup(false);
    panel->setVisible(true);
    // Stands in for the layout's scale, which no longer reaches the panel.
    panel->setScale(TO_SCALE_WIDTH);
    panel->setClickAble(true);
    panel->noClickMoveEffect();
    panel->setNewTouchPriority(kPanelPriority);
    // Taps on a panel never reach the hands behind it.
    panel->setSwallowTouches(true);
    panel->setPosition(place);
    addChild(panel, 0);
}

void MakeupScene::attachMenuTouchEvents(RVLayerJson* layout, RVLayer* page) {
    stage::Vector<stage::Node*> children(page->getChildren());
    // The nail page's nine buttons stand closer than a fingertip: their touch
    // areas grow to full height and to the spacing across, never overlapping.
    float spacing = RVTouchSize::kMinimum;
    for (stage::Node* a : children) {
        for (stage::Node* b : children) {
            // The smallest horizontal distance becomes the touch width: centres at 100, 152 and
            // 210 give 52, provided kMinimum is larger. Gaps of 1 or less count as the same column
            // and are skipped, or the width would shrink to almost nothing.
            const float gap = std::fabs(a->getPositionX() - b->getPositionX());
            if (a != b && gap > 1) spacing = std::min(spacing, gap);
        }
    }
    for (stage::Node* child : children) {
        RVSprite* button = spriteOf(child);
        if (!button) continue;
        RVTouchSize::ensureMinimum(button, stage::Size(spacing, RVTouchSize::kMinimum));
        button->defaultClickMoveEffect();
        button->setOnClick(this, rvtouch_selector(MakeupScene::menuClicked));
        const char* key = layout->getSubKeyByNode(button);
        stage::Vector<stage::String*> pieces = DNGlobal::stringSeparatorByString(key, "#");
        // A key of the form a#b leaves b on the button as its user object and puts the button into
        // uiNodes under the whole key. A key without # gets neither, though its button still has
        // the click handler.
        if (pieces.size() >= 2) {
            button->setUserObject(pieces.at(1));
            keepUINode(key, button);
        }
    }
}

void MakeupScene::initHands() {
    // A current hand marks the set-up as done, so a repeated call adds no second background or
    // pair of hands.
    if (currentHand) return;

    background = RVSprite::create("game/kits/bg/live/001.png");
    if (!background) background = RVSprite::create("game/kits/bg/live/001.jpg");
    if (background) {
        background->setPosition(windowCentre());
        // 1.5 times the width scale fills a tablet; a taller screen gets it tall enough to fill too.
        const float tall =
            director()->getVisibleSize().height / std::max(1.0f, background->getContentSize().height);
        // For a visible height of 1200 and a picture 1000 high, tall is 1.2 and wins when 1.5
        // times the width scale is less. The lower bound of 1 on the picture's height keeps an
        // empty picture from causing a division by zero.
        background->setScale(std::max(TO_SCALE_WIDTH * 1.5f, tall));
        // Below the control panels, which are on the scene at z 0 already.
        addChild(background, -1);
        drawOpaque(background);
        keepUINode("bg", background);
    } else {
        stage::log(stage::kLogError, kTag, "no background game/kits/bg/live/001.png or .jpg");
    }

    // Counts from one tag to the other, so the two must be neighbouring numbers: a tag between
    // them would make one more hand.
    for (int tag = kLeftHandTag; tag <= kRightHandTag; ++tag) {
        ModelLayer* hand =
            ModelLayer::create("game/json/hand.json", "game/json/finger.json", "game/json/hand.plist", this);
        if (!hand) continue;
        hand->setTag(tag);
        applyAnchor(hand, Point(0, 0));
        hand->setPosition(0, 0);
        hand->setCurThemeName("live");
        addChild(hand, 10);
        if (tag == kLeftHandTag) {
            // If the left hand cannot be made, currentHand stays null, which is why its users test
            // it.
            leftHand = currentHand = hand;
        } else {
            // The right hand is the left one mirrored, hidden until the player switches.
            rightHand = hand;
            // The negative x scale goes on the hand's layout, not on the ModelLayer itself.
            if (stage::Node* handPage = hand->getHandLayout()) handPage->setScaleX(-TO_SCALE_WIDTH);
            hand->setVisible(false);
        }
    }

    const int skin = stage::UserDefault::getInstance()->getIntegerForKey(kSkinKey, 0);
    // A stored skin outside 1 to 4, such as the default 0, becomes 1. Both hands get the same
    // file.
    const std::string file = RVUtils::createFileName("", skin >= 1 && skin <= 4 ? skin : 1, 3);
    for (ModelLayer* hand : {leftHand, rightHand}) {
        if (hand) hand->switchItem("hand_skin", "common", file.c_str());
    }
}

void MakeupScene::initPopMenu() {
    if (popMenu) {
        // Later calls follow the page: the finger page has no camera.
        const bool finger = currentHand && currentHand->getPage() == kPageFinger;
        // The counts passed below must match the lengths of these arrays, as the menu is given no
        // other size.
        static constexpr int kHandItems[] = {kMusicTag, kResetTag, kCameraTag, kPhotoTag, kContestTag};
        static constexpr int kFingerItems[] = {kMusicTag, kResetTag, kPhotoTag, kContestTag};
        if (finger) {
            popMenu->setVerticalItemTags(kFingerItems, 4);
        } else {
            popMenu->setVerticalItemTags(kHandItems, 5);
        }
        if (RVSprite* more = spriteOf(popMenu->getItemByTag(kMoreGameTag))) {
            more->stopAllActions();
            // Goes back to the place saved at creation, overshooting a little before it comes to
            // rest, as EaseBackOut does.
            more->runAction(
                stage::EaseBackOut::create(stage::MoveTo::create(0.2f, more->getSavedPosition())));
        }
        return;
    }

    const Point origin = director()->getVisibleOrigin();
    const Size visible = director()->getVisibleSize();
    popMenu = kp::KPPopupMenu::create(this, menu_selector(MakeupScene::onPopmenuButtonsClicked));
    popMenu->saveCurrentPosition();
    popMenu->setButtonSpace(10);

    // Gives null when the item cannot be made. With the anchor at the top left, x and y are the
    // place of the item's top-left corner.
    auto add = [&](const std::string& file, float x, float y, int tag, float scale, const char* name) {
        RVSprite* item =
            popMenu->addSpriteMenuItem(file, x, y, tag, scale, nullptr, nullptr, 0, kPopMenuPriority);
        if (!item) return item;
        item->setAnchorPoint(Point(0, 1));
        // A press on the menu is not a tap on empty space.
        item->setSwallowTouches(true);
        if (name) keepUINode(name, item);
        return item;
    };
    auto shortName = [](const char* name) { return std::string("game/button/live/") + name + ".png"; };

    RVSprite* main = add("game/button/live/004.png", origin.x + 10, visible.height - 10 - origin.y,
                         kMainPopTag, TO_SCALE_WIDTH, "main_pop");
    if (RVSprite* hidden = popMenu->addSpriteMenuItem("base/none.png", 0, 0, kHiddenHomeTag, 1.0f, nullptr,
                                                      nullptr, 0, kPopMenuPriority)) {
        hidden->setVisible(false);
    }
    add(shortName("003"), 0, 0, kHomeTag, TO_SCALE_WIDTH, "go_home");
    add(shortName("006"), 0, 0, kMusicTag, TO_SCALE_WIDTH, "music");
    add(shortName("007"), 0, 0, kResetTag, TO_SCALE_WIDTH, "reset");
    add(shortName("008"), 0, 0, kCameraTag, TO_SCALE_WIDTH, "camera");
    add(shortName("009"), 0, 0, kPhotoTag, TO_SCALE_WIDTH, "photo");
    add(shortName("011"), 0, 0, kContestTag, TO_SCALE_WIDTH, "contest");
    if (main) {
        // The more-game button is in neither tag list below, so its place is worked out here: with
        // the main button's top at y 950 and a height of 80, its own top is at 860. The place is
        // saved because later calls of initPopMenu send the button back to it.
        const Point m = main->getPosition();
        if (RVSprite* more =
                add("game/button/live/010.png", m.x, m.y - main->getBoundingBox().size.height - 10,
                    kMoreGameTag, TO_SCALE_WIDTH, "moregame")) {
            more->saveCurrentPosition();
            // The button is hidden and disabled rather than left out, so a lookup by its tag still
            // finds it.
            if (!RVUtils::isMoreGameEnabled()) {
                more->setVisible(false);
                more->setEnabled(false, false);
                more->setOpacity2(0);
            }
        }
    }

    popMenu->setMainItemTag(kMainPopTag);
    static constexpr int kHorizontal[] = {kHomeTag};
    static constexpr int kVertical[] = {kMusicTag, kResetTag, kCameraTag, kPhotoTag, kContestTag};
    popMenu->setHorizontalItemTags(kHorizontal, 1);
    popMenu->setVerticalItemTags(kVertical, 5);
    popMenu->setMusicButtonFile("game/button/live/006.png", "game/button/live/005.png");
    addChild(popMenu, 999);
    // checkAdsShowState measures its shifts from this saved place.
    popMenu->saveCurrentPosition();
}

void MakeupScene::initParticles() {
    fireworks = stage::ParticleSystem::create("particles/fireworks.plist");
    if (!fireworks) {
        stage::log(stage::kLogWarn, kTag, "no particles/fireworks.plist");
        return;
    }
    // Kept stopped and hidden until something starts it. When the file does not load, fireworks
    // stays null and users have to test it.
    fireworks->stopSystem();
    fireworks->setVisible(false);
    addChild(fireworks, 8000);
}

// ---------------------------------------------------------------- entry and exit

void MakeupScene::onEnterTransitionDidFinish() {
    stage::Layer::onEnterTransitionDidFinish();
    Common::playBgMusic(2);
    // showAds was settled in the constructor. The check repeats every 2 seconds, so the menu
    // follows a banner that comes or goes later.
    if (showAds) {
        Common::showAds();
        schedule(schedule_selector(MakeupScene::checkAdsShowState), 2.0f);
    }
    // Skipped once s_themeChooserLeft is set, so coming back to the scene in the same run does not
    // open the chooser again.
    if (!s_themeChooserLeft) setupOptionalThemes(true, kChooserThemes, true);
    showTutorial();
}

void MakeupScene::onExit() {
    stage::Layer::onExit();
    // Answers still on their way target this scene or its hands: drop them.
    RVUtils::cancelActionCallback(this);
    // A photo frame still being written no longer opens the camera.
    cameraWaiting = false;
    photoFramePath.clear();
    // Callbacks are cancelled by target, so each hand needs its own call besides the one for the
    // scene.
    if (leftHand) RVUtils::cancelActionCallback(leftHand);
    if (rightHand) RVUtils::cancelActionCallback(rightHand);
    stage::TextureCache::getInstance()->removeUnusedTextures();
    RVUtils::hideAds();
}

void MakeupScene::clearMemory(float) { stage::TextureCache::getInstance()->removeUnusedTextures(); }

void MakeupScene::checkAdsShowState(float) {
    const int visible = RVUtils::isAdsReallyVisible() ? 1 : 0;
    // Nothing moves unless the state has changed. Without a menu the new state is not stored, so a
    // later check can still act on it.
    if (visible == adsVisible || !popMenu) return;
    adsVisible = visible;
    // The top-left menu steps aside for the host's banner.
    const Point saved = popMenu->getSavedPosition();
    const float bannerHeight = Common::getAdsSize().height;
    // Reckoned from the saved place, not the present one, so repeated changes do not add up. A
    // banner 90 high lowers the menu by 100.
    const Point target = visible ? Point(saved.x, saved.y - bannerHeight - 10) : saved;
    popMenu->stopAllActions();
    popMenu->runAction(stage::MoveTo::create(0.2f, target));
}

void MakeupScene::loadBackground(const std::string& file) {
    if (!background || file.empty()) return;
    background->loadSpriteTexture(file, false);
    // Set again after each load, so the new picture is drawn opaque whatever blending the load
    // leaves behind.
    drawOpaque(background);
}

// Meant for pictures without transparency: with blending off, a see-through pixel would replace
// what lies behind it instead of letting it show.
void MakeupScene::drawOpaque(RVSprite* sprite) {
    // Backgrounds are opaque pictures: drawn without blending, they cost a plain fill.
    sprite->setBlendFunc(stage::BlendFunc::DISABLE);
}

// Null when the other hand was not made, so callers have to test the result.
ModelLayer* MakeupScene::getOtherHand() const { return currentHand == leftHand ? rightHand : leftHand; }

// Falls back on "live", the theme that initHands gives both hands at the start, when there is no
// hand or it has no theme name.
std::string MakeupScene::currentThemeName() const {
    stage::String* name = currentHand ? currentHand->getCurThemeName() : nullptr;
    return name ? name->getString() : std::string("live");
}
