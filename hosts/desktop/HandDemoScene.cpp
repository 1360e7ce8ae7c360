/*
 * Builds a scene around one hand model and passes taps on to it. init creates the model with this
 * scene as its delegate, then a row of item pictures and three buttons. Each picture carries its
 * index into kItems as its tag, which onItem reads back to choose what to hand to the model. Page
 * changes travel the other way, through modelLayerTurnedToPage, which shows or hides the row.
 */
#include "HandDemoScene.h"

#include <iterator>

#include "framework/nodes/RVSprite.h"
#include "model/ModelLayer.h"
#include "stage/base/Create.h"
#include "stage/core/Director.h"
#include "stage/core/LayerColor.h"

namespace varnelle::desktop {

namespace {

struct Item {
    const char* category;
    const char* item;  // an item file, or for flowerPrint the dot picture (empty: none)
    const char* icon;
};

// The order here is the order on screen, and the position in the array is the button's tag. Every
// entry adds a slot, so a longer list makes the slots narrower.
const Item kItems[] = {
    {"pure_color", "002.png", "game/kits/pure_color/live/icon/002.png"},
    {"pure_color", "006.png", "game/kits/pure_color/live/icon/006.png"},
    {"pure_color", "010.png", "game/kits/pure_color/live/icon/010.png"},
    {"gradual_color", "004.png", "game/kits/gradual_color/live/icon/004.png"},
    {"glisten_color", "003.png", "game/kits/glisten_color/live/icon/003.png"},
    {"nail_wrap", "005.png", "game/kits/nail_wrap/live/icon/005.png"},
    {"diamond", "002.png", "game/kits/diamond/live/icon/002.png"},
    {"diamondPaster", "006.png", "game/kits/diamondPaster/live/icon/006.png"},
    {"flowerPrint", "game/kits/flowerPrint/dot/002/002_001.png",
     "game/kits/flowerPrint/icon/color/live/002.png"},
    {"flowerPrint", "", "base/none.png"},
};

constexpr int kButtonPriority = -200;
constexpr float kItemSize = 52;

}  // namespace

HandDemoScene* HandDemoScene::create() {
    return stage::makeAutoreleased(new HandDemoScene(), &HandDemoScene::init);
}

bool HandDemoScene::init() {
    if (!stage::Scene::init()) return false;
    stage::Director* director = stage::Director::getInstance();
    const stage::Point origin = director->getVisibleOrigin();
    const stage::Size visible = director->getVisibleSize();
    if (stage::LayerColor* background = stage::LayerColor::create(stage::Color4B(252, 236, 242, 255))) {
        addChild(background, -1);
    }
    // The model is the one part init cannot do without: a missing background or button picture is
    // skipped, but without a hand the scene fails.
    hand_ = ModelLayer::create("game/json/hand.json", "game/json/finger.json", "game/json/hand.plist", this);
    if (!hand_) return false;
    hand_->setTag(1);
    hand_->setCurThemeName("live");
    addChild(hand_, 0);

    // The item row along the bottom of the visible area, then the three buttons at its top right.
    items_ = stage::Node::create();
    addChild(items_, 1);
    const float step = (visible.width - 24) / static_cast<float>(std::size(kItems));
    for (size_t i = 0; i < std::size(kItems); ++i) {
        // Each picture sits in the middle of its slot, with 12 left free at both ends. A visible
        // width of 1024 gives ten slots of 100, so the first is at 62 and the last at 962.
        stage::Point at = origin + stage::Point(12 + step * (static_cast<float>(i) + 0.5f), 44);
        // The size shrinks with the slot to leave 4 between neighbours: at a width of 480 the step
        // is 45.6 and the pictures become 41.6 instead of 52.
        addButton(items_, kItems[i].icon, at, std::min(kItemSize, step - 4), &HandDemoScene::onItem,
                  static_cast<int>(i));
    }
    const stage::Point top = origin + stage::Point(visible.width, visible.height);
    addButton(this, "game/ui/back.png", top + stage::Point(-56, -56), 64, &HandDemoScene::onHand, 0);
    addButton(this, "game/ui/apply.png", top + stage::Point(-136, -56), 64, &HandDemoScene::onApply, 0);
    addButton(this, "game/ui/return.png", top + stage::Point(-216, -56), 64, &HandDemoScene::onUndo, 0);
    // Called by hand once so that the row matches the page the model starts on.
    modelLayerTurnedToPage(hand_->getPage());
    return true;
}

void HandDemoScene::addButton(stage::Node* parent, const char* picture, const stage::Point& position,
                              float size, void (HandDemoScene::*handler)(stage::Node*, void*), int tag) {
    RVSprite* button = RVSprite::create(picture);
    if (!button) return;
    const stage::Size content = button->getContentSize();
    // The longer side is scaled to the size asked for, so 128 x 96 shown at 64 gets a scale of
    // 0.5. The lower bound of 1 prevents a division by zero for an empty picture.
    button->setScale(size / std::max(1.0f, std::max(content.width, content.height)));
    button->setPosition(position);
    button->setTag(tag);
    button->setOnClick(this, static_cast<SEL_RVTouchHandler>(handler));
    button->touchPriority = kButtonPriority;
    button->swallowTouches = true;
    parent->addChild(button, 2);
}

// The tag indexes kItems without a range check, so this handler fits only buttons tagged by the
// loop in init.
void HandDemoScene::onItem(stage::Node* node, void*) {
    const Item& item = kItems[static_cast<size_t>(node->getTag())];
    hand_->setCurCategoryName(item.category);
    if (std::string(item.category) == "flowerPrint") {
        hand_->makeCanvasDrawDisable();
        hand_->setFlowerPrintImage(*item.item ? item.item : nullptr);
    } else {
        hand_->switchItem(item.category, "live", item.item);
    }
}

void HandDemoScene::onUndo(stage::Node*, void*) { hand_->undoLastStepDraw(); }

void HandDemoScene::onApply(stage::Node*, void*) {
    hand_->applyAllFingers();
    hand_->showPage(kPageHand, 0);
}

void HandDemoScene::onHand(stage::Node*, void*) { hand_->showPage(kPageHand, 0); }

void HandDemoScene::modelLayerEndSwitchItem(ModelLayer*, const char*) {}

// items_ is still null while the model is being created, and a page change reported then is
// ignored.
void HandDemoScene::modelLayerTurnedToPage(_PageType page) {
    // Items act on an open nail: the row shows on the finger page only.
    if (items_) items_->setVisible(page == kPageFinger);
}

void HandDemoScene::changePopImage(RVSprite*) {}

}  // namespace varnelle::desktop
