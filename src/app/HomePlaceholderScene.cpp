/*
 * Builds a title card in fixed 768 by 1024 design coordinates. scene() allocates the object and
 * init() adds the pictures one by one, each under its own null check, so one that fails to load is
 * skipped and the rest still appear. The drawing order is background 0, logo 2, play picture 3 and
 * sparkles 4.
 */
#include "app/HomePlaceholderScene.h"

#include "stage/actions/ActionEase.h"
#include "stage/actions/RepeatForever.h"
#include "stage/actions/ScaleTo.h"
#include "stage/actions/Sequence.h"
#include "stage/core/Director.h"
#include "stage/nodes/Sprite.h"
#include "stage/particles/ParticleSystem.h"

HomePlaceholderScene* HomePlaceholderScene::scene() {
    auto* scene = new HomePlaceholderScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool HomePlaceholderScene::init() {
    if (!stage::Scene::init()) return false;
    const stage::Point centre(384, 512);

    if (stage::Sprite* background = stage::Sprite::create("game/welcome/bg.png")) {
        background->setPosition(centre);
        addChild(background, 0);
    }
    if (stage::Sprite* logo = stage::Sprite::create("game/welcome/logo.png")) {
        logo->setPosition(stage::Point(384, 800));
        addChild(logo, 2);
    }
    if (stage::Sprite* play = stage::Sprite::create("game/welcome/play.png")) {
        play->setPosition(stage::Point(384, 470));
        // Both scales are absolute targets, so each 1.2 s round ends at exactly 1.0 and the size
        // cannot drift over time.
        auto* grow = stage::EaseSineInOut::create(stage::ScaleTo::create(0.6f, 1.08f));
        auto* shrink = stage::EaseSineInOut::create(stage::ScaleTo::create(0.6f, 1.0f));
        play->runAction(stage::RepeatForever::create(stage::Sequence::create(grow, shrink)));
        addChild(play, 3);
    }
    if (stage::ParticleSystem* sparkles = stage::ParticleSystem::create("particles/welcomeTap.plist")) {
        sparkles->setPosition(stage::Point(384, 470));
        addChild(sparkles, 4);
    }
    return true;
}
