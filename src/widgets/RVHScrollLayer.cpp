/*
 * Creates the autoreleased horizontal layer and turns an item index into a layer x that never
 * passes the strip's far end.
 */
#include "widgets/RVHScrollLayer.h"

#include <algorithm>

#include "stage/base/Create.h"

RVHScrollLayer* RVHScrollLayer::create() {
    return stage::makeAutoreleased(new RVHScrollLayer(), &RVHScrollLayer::init);
}

float RVHScrollLayer::getItemScrollPosition(int index) {
    float sum = 0;
    for (int i = 0; i <= index && i < getItemCount(); ++i) sum += getItem(i)->getWidth() + spacing;
    return std::max(-sum, getMinPosition());
}
