// Makes the target visible at its moment; its reverse is Hide. Main thread only.
#pragma once

#include "stage/actions/ActionInstant.h"

namespace stage {

class Show : public ActionInstant {
public:
    static Show* create();

    void update(float t) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;

private:
    Show() = default;
};

}  // namespace stage
