// Runs actions one after the other. Time carries across the steps: a step
// that ends part-way through a frame hands the rest of that frame's time to
// the next one, so a sequence of two 0.5 s moves stepped by 0.7 s is 0.2 s
// into the second move; instant actions run at their moment, so a sequence
// of instants completes on its first step. Each action is started when its
// turn comes (the first one when the sequence starts), finished with
// update(1) and stopped before the next one starts. An action that picks its
// duration when it starts (VariableDelayTime) lengthens or shortens the
// sequence from then on. Progress past the end (an overshooting ease)
// finishes it; a sequence never runs backwards. Actions are retained.
// Stopping the sequence (even from a call-function inside it) stops the
// running step and ends the update. Main thread only.
#pragma once

#include <cstddef>

#include "stage/actions/ActionInterval.h"
#include "stage/base/Vector.h"

namespace stage {

class Sequence : public ActionInterval {
public:
    /// The actions up to the first null (a null-terminated list:
    /// create(a, b, c, nullptr) and create(a, b, c) are the same); null
    /// when the list is empty.
    template <typename... More>
    static Sequence* create(FiniteTimeAction* first, More... more) {
        FiniteTimeAction* const list[] = {first, static_cast<FiniteTimeAction*>(more)...};
        return createFromList(list, 1 + sizeof...(more));
    }
    /// Null (and logged) when the vector is empty.
    static Sequence* create(const Vector<FiniteTimeAction*>& actions);

    const Vector<FiniteTimeAction*>& getActions() const { return actions_; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;
    /// The reversed actions in the opposite order; null when one of them has
    /// no reverse.
    Sequence* reverse() const override;

private:
    Sequence() = default;
    static Sequence* createFromList(FiniteTimeAction* const* list, size_t count);
    void startCurrent();
    /// The duration from the steps done and the current durations of the rest.
    void refreshDuration();

    Vector<FiniteTimeAction*> actions_;  // retained
    size_t current_ = 0;                 // the running (or next) step
    bool currentStarted_ = false;
    double currentBegin_ = 0;  // seconds into the sequence at which the current step began
};

}  // namespace stage
