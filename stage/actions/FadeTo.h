// Changes the target's opacity (0..255) to a value over a duration, from its
// opacity when the action starts. Eased progress outside 0..1 is clamped to
// the opacity range. Main thread only.
#pragma once

#include <cstdint>

#include "stage/actions/ActionInterval.h"

namespace stage {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

protected:
    FadeTo() = default;
    void initWithDuration(float duration, uint8_t opacity);

private:
    uint8_t end_ = 255;
    uint8_t start_ = 255;
};

}  // namespace stage
