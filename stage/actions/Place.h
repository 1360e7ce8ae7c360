// Puts the target at a position at its moment. Main thread only.
#pragma once

#include "stage/actions/ActionInstant.h"
#include "stage/base/Geometry.h"

namespace stage {

class Place : public ActionInstant {
public:
    static Place* create(const Point& position);

    void update(float t) override;
    Place* clone() const override;

private:
    Place() = default;
    Point position_;
};

}  // namespace stage
