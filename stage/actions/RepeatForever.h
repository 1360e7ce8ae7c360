// Runs an interval action over and over and never finishes; only removal
// stops it. Each pass starts the action afresh, and time past the end of a
// pass carries into the next (a pass of zero duration runs once per step).
// Its duration reads as one pass. It runs on its own, not inside a sequence,
// spawn or ease. The action is retained. Main thread only.
#pragma once

#include "stage/actions/ActionInterval.h"
#include "stage/base/RefPtr.h"

namespace stage {

class RepeatForever : public ActionInterval {
public:
    /// Null (and logged) when the action is null.
    static RepeatForever* create(ActionInterval* action);

    ActionInterval* getInnerAction() const { return inner_.get(); }

    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    RepeatForever* clone() const override;
    /// Repeats the reversed action; null when it has no reverse.
    RepeatForever* reverse() const override;

private:
    RepeatForever() = default;
    RefPtr<ActionInterval> inner_;
};

}  // namespace stage
