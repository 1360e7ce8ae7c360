// Moves the target to a position over a duration, in a straight line from
// where it is when the action starts. Main thread only.
#pragma once

#include "stage/actions/ActionInterval.h"
#include "stage/base/Geometry.h"

namespace stage {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Point& position);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

private:
    MoveTo() = default;
    Point end_;
    Point start_;
};

}  // namespace stage
