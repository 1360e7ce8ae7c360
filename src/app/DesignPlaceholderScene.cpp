#include "app/DesignPlaceholderScene.h"

#include "app/GameApplication.h"
#include "app/Welcome.h"
#include "framework/utils/RVUtils.h"
#include "stage/base/Create.h"
#include "stage/core/Director.h"
#include "stage/nodes/Sprite.h"
#include "stage/text/LabelTTF.h"

namespace {
constexpr float kHomeFadeDuration = 0.5f;
}

DesignPlaceholderScene* DesignPlaceholderScene::scene() {
    return stage::makeAutoreleased(new DesignPlaceholderScene(), &DesignPlaceholderScene::init);
}

bool DesignPlaceholderScene::init() {
    if (!stage::Scene::init()) return false;
    stage::Director* director = stage::Director::getInstance();
    const stage::Size win = director->getWinSize();
    const stage::Point centre(win.width / 2, win.height / 2);

    auto* keys = stage::makeAutoreleased(new KeyLayer(*this), [](KeyLayer* layer) { return layer->init(); });
    if (!keys) return false;
    keys->setKeypadEnabled(true);
    addChild(keys);

    if (stage::Sprite* background = stage::Sprite::create("game/welcome/bg.png")) {
        background->setPosition(centre);
        background->setScale(TO_SCALE_WIDTH);
        keys->addChild(background, 0);
    }
    if (stage::Sprite* logo = stage::Sprite::create("game/welcome/logo.png")) {
        logo->setPosition(centre + stage::Point(0, 120 * TO_SCALE_WIDTH));
        logo->setScale(TO_SCALE_WIDTH);
        keys->addChild(logo, 1);
    }
    if (stage::LabelTTF* line = stage::LabelTTF::create(kMessage, "Arial", 44 * TO_SCALE_WIDTH)) {
        line->setColor(stage::Color3B(214, 51, 132));
        line->setPosition(centre - stage::Point(0, 110 * TO_SCALE_WIDTH));
        keys->addChild(line, 1);
    }
    return true;
}

void DesignPlaceholderScene::goHome() {
    if (leaving) return;
    if (stage::Scene* home = Welcome::scene()) {
        leaving = true;
        RVUtils::showScene(home, kHomeFadeDuration);
    }
}
