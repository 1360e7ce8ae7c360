/*
 * Creates vertical scroll layers and turns item indices into scroll offsets.
 */
#include "widgets/RVVScrollLayer.h"

#include <algorithm>

#include "stage/base/Create.h"

RVVScrollLayer* RVVScrollLayer::create() {
    return stage::makeAutoreleased(new RVVScrollLayer(), &RVVScrollLayer::init);
}

float RVVScrollLayer::getItemScrollPosition(int index) {
    float sum = 0;
    // Heights 100 and 50 with spacing 10 give 170 for index 1, before the cap.
    for (int i = 0; i <= index && i < getItemCount(); ++i) sum += getItem(i)->getHeight() + spacing;
    return std::min(sum, getMaxPosition());
}
