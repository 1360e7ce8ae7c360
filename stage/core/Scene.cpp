/*
 * Sizes a scene from the director's window size, read once in init() after Node's own set-up has
 * succeeded.
 */
#include "stage/core/Scene.h"

#include "stage/base/Create.h"
#include "stage/core/Director.h"

namespace stage {

Scene* Scene::create() { return makeAutoreleased(new Scene(), &Scene::init); }

bool Scene::init() {
    if (!Node::init()) return false;
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace stage
