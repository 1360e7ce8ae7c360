// Changes the target's colour to an RGB colour over a duration, channel by
// channel from its colour when the action starts. Main thread only.
#pragma once

#include "stage/actions/ActionInterval.h"
#include "stage/base/Color.h"

namespace stage {

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;

private:
    TintTo() = default;
    Color3B end_;
    Color3B start_;
};

}  // namespace stage
