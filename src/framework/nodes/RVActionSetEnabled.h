// RVActionSetEnabled: an instant action that enables or disables its
// target's RVBase part (setEnabled with the stored recursive flag); a target
// that is no framework node is left alone. Main thread only.
#pragma once

#include "stage/actions/CustomInstant.h"

namespace stage {
class Node;
}

class RVActionSetEnabled : public stage::CustomInstant<RVActionSetEnabled> {
public:
    /// A new autoreleased action.
    static RVActionSetEnabled* create(bool enabled, bool recursive);

protected:
    void execute(stage::Node* target) override;

private:
    friend class stage::CustomInstant<RVActionSetEnabled>;
    RVActionSetEnabled() = default;
    RVActionSetEnabled(const RVActionSetEnabled&) = default;

    bool enabled_ = true;
    bool recursive_ = false;
};
