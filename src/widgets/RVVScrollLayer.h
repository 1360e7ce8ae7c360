// RVVScrollLayer: the vertical scroll layer; the layer moves in y only and its
// y is the scroll offset (from margin.y up to the far end, items run from the
// top down). Factories return autoreleased layers. Main (GL) thread only.
#pragma once

#include "widgets/RVScrollLayer.h"

class RVVScrollLayer : public RVScrollLayer {
public:
    static RVVScrollLayer* create();

    bool isHScrollbox() override { return false; }
    float getItemScrollPosition(int index) override;

protected:
    RVVScrollLayer() = default;
};
