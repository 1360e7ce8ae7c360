/*
 * Builds the vertical scroll layer and turns an item index into a scroll offset by adding up item
 * heights.
 */
#include "widgets/RVVScrollLayer.h"

#include <algorithm>

RVVScrollLayer* RVVScrollLayer::create() {
    auto* layer = new RVVScrollLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Counts the item itself and its gap: heights 100 and 50 with spacing 10 give 170 for index 1,
// capped at the maximum position.
float RVVScrollLayer::getItemScrollPosition(int index) {
    float sum = 0;
    for (int i = 0; i <= index && i < getItemCount(); ++i) sum += getItem(i)->getHeight() + spacing;
    return std::min(sum, getMaxPosition());
}
