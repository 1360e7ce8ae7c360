// The base of every action: something that changes a target node over time.
// An action is started on a target, stepped with frame deltas by the action
// manager, and stopped when done or when removed. FiniteTimeAction has a
// duration; instant actions have duration 0 and complete on their first step.
// Main thread only.
#pragma once

#include "stage/base/Ref.h"

namespace stage {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    ~Action() override;

    /// A new action doing the same thing (autoreleased).
    virtual Action* clone() const = 0;
    /// A new action doing the opposite, where that is meaningful (autoreleased);
    /// null where it is not.
    virtual Action* reverse() const;

    virtual bool isDone() const;
    /// Binds the action to its target (not retained: the target's removal stops it).
    virtual void startWithTarget(Node* target);
    /// Called when the action is removed or finishes; the target is cleared.
    virtual void stop();
    /// Advances by dt seconds of frame time.
    virtual void step(float dt);
    /// Applies progress t in 0..1.
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    /// The node the action was started on (kept after stop, for composites).
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;          // not retained
    Node* originalTarget_ = nullptr;  // not retained
    int tag_ = kInvalidTag;
};

/// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

protected:
    float duration_ = 0;
};

}  // namespace stage
