/*
 * Builds a node of the director's window size with a centred anchor that only rotation and scale
 * use; position (0, 0) places its bottom-left corner.
 */
#include "stage/core/Scene.h"

#include "stage/core/Director.h"

namespace stage {

Scene* Scene::create() {
    auto* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    if (!Node::init()) return false;
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace stage
