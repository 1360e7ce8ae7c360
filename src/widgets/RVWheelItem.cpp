/*
 * Pairs a spoke layer with its content, checking both for null before the content is asked for its
 * node.
 */
#include "widgets/RVWheelItem.h"

#include "stage/base/Create.h"

RVWheelItem* RVWheelItem::create(RVLayer* layer, RVBase* content) {
    return stage::makeAutoreleased(new RVWheelItem(), &RVWheelItem::init, layer, content);
}

bool RVWheelItem::init(RVLayer* spoke, RVBase* node) {
    if (!spoke || !node) return false;
    layer = spoke;
    content = node;
    contentNode = node->nodeInstance();
    return true;
}
