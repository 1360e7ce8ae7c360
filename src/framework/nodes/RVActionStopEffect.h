// RVActionStopEffect: an instant action that stops the sound effect with the
// stored id (RVUtils::stopEffect) when it runs; the target is not touched.
// Main thread only.
#pragma once

#include "stage/actions/CustomInstant.h"

namespace stage {
class Node;
}

class RVActionStopEffect : public stage::CustomInstant<RVActionStopEffect> {
public:
    /// A new autoreleased action.
    static RVActionStopEffect* create(unsigned int soundId);

protected:
    void execute(stage::Node* target) override;

private:
    friend class stage::CustomInstant<RVActionStopEffect>;
    RVActionStopEffect() = default;
    RVActionStopEffect(const RVActionStopEffect&) = default;

    unsigned int soundId_ = 0;
};
