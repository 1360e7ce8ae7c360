// RVHScrollLayer: the horizontal scroll layer; the layer moves in x only and
// its x is the scroll offset (from margin.x down to the far end). Factories
// return autoreleased layers. Main (GL) thread only.
#pragma once

#include "widgets/RVScrollLayer.h"

class RVHScrollLayer : public RVScrollLayer {
public:
    static RVHScrollLayer* create();

    bool isHScrollbox() override { return true; }
    float getItemScrollPosition(int index) override;

protected:
    RVHScrollLayer() = default;
};
