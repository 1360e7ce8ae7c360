// Moves the target by a distance over a duration, from wherever it is when
// the action starts. Reversible (the opposite distance). Main thread only.
#pragma once

#include "stage/actions/ActionInterval.h"
#include "stage/base/Geometry.h"

namespace stage {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Point& delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

private:
    MoveBy() = default;
    Point delta_;
    Point start_;
};

}  // namespace stage
