/*
 * Builds the scene in two steps and deletes it when init() fails.
 */
#include "app/DesignPlaceholderScene.h"

DesignPlaceholderScene* DesignPlaceholderScene::scene() {
    auto* scene = new DesignPlaceholderScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}
