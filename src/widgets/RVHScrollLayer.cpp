/*
 * Creates the layer, freeing it when init fails, and turns an item index into an x no lower than
 * getMinPosition().
 */
#include "widgets/RVHScrollLayer.h"

#include <algorithm>

RVHScrollLayer* RVHScrollLayer::create() {
    auto* layer = new RVHScrollLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

float RVHScrollLayer::getItemScrollPosition(int index) {
    float sum = 0;
    for (int i = 0; i <= index && i < getItemCount(); ++i) sum += getItem(i)->getWidth() + spacing;
    return std::max(-sum, getMinPosition());
}
