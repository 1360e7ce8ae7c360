/*
 * Ties a node's touch and key registrations to its time on the stage. The enabled flags record
 * what is wanted; registration itself happens in onEnter, or at once in a setter when the node is
 * already running, and is undone in onExit.
 */
#include "stage/core/Layer.h"

#include "stage/base/Create.h"
#include "stage/core/Director.h"
#include "stage/input/KeypadDispatcher.h"
#include "stage/input/TouchDispatcher.h"

namespace stage {

Layer* Layer::create() { return makeAutoreleased(new Layer(), &Layer::init); }

bool Layer::init() {
    if (!Node::init()) return false;
    // With the anchor ignored for placing, the position sets the corner, while scale and rotation
    // still pivot about the centre set next.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer::~Layer() {
    Director* director = Director::getInstance();
    // Both removals run whatever the flags say, which also covers a direct call to
    // registerWithTouchDispatcher; removeDelegate must therefore accept a layer that is not
    // registered.
    director->getTouchDispatcher()->removeDelegate(this);
    director->getKeypadDispatcher()->removeDelegate(this);
}

void Layer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addStandardDelegate(this, 0);
}

void Layer::onEnter() {
    // Registering before Node::onEnter puts this layer in the dispatcher ahead of any child
    // layers, which register as they enter.
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) Director::getInstance()->getKeypadDispatcher()->addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    Director* director = Director::getInstance();
    if (touchEnabled_) director->getTouchDispatcher()->removeDelegate(this);
    if (keypadEnabled_) director->getKeypadDispatcher()->removeDelegate(this);
    Node::onExit();
}

void Layer::setTouchEnabled(bool enabled) {
    // Returning on an unchanged value keeps a running layer from registering twice.
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    // Off the stage only the flag changes; the next onEnter acts on it.
    if (!running_) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    }
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!running_) return;
    KeypadDispatcher* dispatcher = Director::getInstance()->getKeypadDispatcher();
    if (enabled) {
        dispatcher->addDelegate(this);
    } else {
        dispatcher->removeDelegate(this);
    }
}

}  // namespace stage
