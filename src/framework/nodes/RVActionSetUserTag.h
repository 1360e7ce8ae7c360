// RVActionSetUserTag: an instant action that sets the user tag of its
// target's RVBase part; a target that is no framework node is left alone.
// Main thread only.
#pragma once

#include "stage/actions/CustomInstant.h"

namespace stage {
class Node;
}

class RVActionSetUserTag : public stage::CustomInstant<RVActionSetUserTag> {
public:
    /// A new autoreleased action.
    static RVActionSetUserTag* create(float tag);

protected:
    void execute(stage::Node* target) override;

private:
    friend class stage::CustomInstant<RVActionSetUserTag>;
    RVActionSetUserTag() = default;
    RVActionSetUserTag(const RVActionSetUserTag&) = default;

    float tag_ = -1.0f;
};
