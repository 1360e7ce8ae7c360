// Runs an action a number of times in a row and ends exactly at times x its
// duration. Each pass starts the action afresh (a MoveBy moves on from where
// the last pass ended), finishes it with update(1) and stops it; time left
// over at the end of a pass carries into the next. Repeating 0 times does
// nothing and completes at once. The action is retained. Main thread only.
#pragma once

#include "stage/actions/ActionInterval.h"
#include "stage/base/RefPtr.h"

namespace stage {

class Repeat : public ActionInterval {
public:
    /// Null (and logged) when the action is null.
    static Repeat* create(FiniteTimeAction* action, unsigned int times);

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Repeat* clone() const override;
    /// The reversed action, as many times; null when it has no reverse.
    Repeat* reverse() const override;

private:
    Repeat() = default;
    void startPass();
    void refreshDuration();

    RefPtr<FiniteTimeAction> inner_;
    unsigned int times_ = 1;
    unsigned int passesDone_ = 0;
    bool innerRunning_ = false;
    double passBegin_ = 0;  // seconds into the repeat at which the current pass began
};

}  // namespace stage
