// Makes the target invisible at its moment; its reverse is Show. Main thread only.
#pragma once

#include "stage/actions/ActionInstant.h"

namespace stage {

class Hide : public ActionInstant {
public:
    static Hide* create();

    void update(float t) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;

private:
    Hide() = default;
};

}  // namespace stage
