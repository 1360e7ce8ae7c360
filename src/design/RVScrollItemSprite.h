// RVScrollItemSprite: an RVSprite for the pages of a DNScrollView whose hit
// test also requires the touch to lie inside the scroll view showing it (its
// grandparent, through the view's container), so parts scrolled out of the
// window do not react. Owned like any sprite. Main (GL) thread only.
#pragma once

#include <string>

#include "framework/nodes/RVSprite.h"

class RVScrollItemSprite : public RVSprite {
public:
    /// Null when the picture does not load.
    static RVScrollItemSprite* create(const std::string& file);

    bool containsTouchLocation(stage::Touch* touch) override;

protected:
    RVScrollItemSprite() = default;
};
