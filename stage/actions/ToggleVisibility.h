// Flips the target's visibility at its moment; its own reverse. Main thread only.
#pragma once

#include "stage/actions/ActionInstant.h"

namespace stage {

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();

    void update(float t) override;
    ToggleVisibility* clone() const override;

private:
    ToggleVisibility() = default;
};

}  // namespace stage
