/*
 * Allocates the scene and passes it, with its init, to the autorelease helper.
 */
#include "app/DesignPlaceholderScene.h"

#include "stage/base/Create.h"

DesignPlaceholderScene* DesignPlaceholderScene::scene() {
    return stage::makeAutoreleased(new DesignPlaceholderScene(), &DesignPlaceholderScene::init);
}
