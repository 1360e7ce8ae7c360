// Turns the target to an angle in degrees over a duration, the shortest way
// round: from 350 to 10 it turns 20 degrees clockwise, not 340 back (a half
// turn goes clockwise). On the way the rotation runs continuously from the
// start angle (it may pass outside 0..360); at the end it is exactly the
// angle asked for. Main thread only.
#pragma once

#include "stage/actions/ActionInterval.h"

namespace stage {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

private:
    RotateTo() = default;
    float end_ = 0;
    float start_ = 0;
    float delta_ = 0;  // the shortest turn, in -180..180
};

}  // namespace stage
