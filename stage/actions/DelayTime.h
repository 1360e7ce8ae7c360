// Waits for a duration and changes nothing; used to space the steps of a
// sequence. Its reverse is a copy. Main thread only.
#pragma once

#include "stage/actions/ActionInterval.h"

namespace stage {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    void update(float t) override;
    DelayTime* clone() const override;
    DelayTime* reverse() const override;

protected:
    DelayTime() = default;
};

}  // namespace stage
