// Runs the actions of every node. The director owns one and ticks it every
// frame through the scheduler. Actions are retained while they run; targets
// are not retained (a node removes its actions on clean-up and destruction).
// Adding and removing actions from inside an action's step is safe: a removed
// action is stopped at once and kept alive until its step returns, and actions
// or targets added during an update are first stepped by the next update.
// Targets are stepped in the order in which they got their first action (a
// target whose actions have all ended may move to the end when it gets new
// ones), and each target's actions in the order they were added, so a run is
// reproducible. Main thread only.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "stage/base/Ref.h"

namespace stage {

class Action;
class Node;

class ActionManager : public Ref {
public:
    static ActionManager* create();
    ~ActionManager() override;

    /// Starts the action on the target. `paused` applies when the target has
    /// no running actions yet; otherwise the target keeps its pause state.
    /// A null action or target is logged and ignored. An action runs on one
    /// node at a time (asserted): run a clone on another.
    void addAction(Action* action, Node* target, bool paused);
    /// Removing stops the action (Action::stop) and releases it.
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    /// Removes the first running action with the tag on the target.
    void removeActionByTag(int tag, Node* target);
    /// The first running action with the tag on the target, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    /// A paused target's actions keep their state and are not stepped.
    /// Pausing a target without running actions does nothing.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    /// False for a target without running actions.
    bool isTargetPaused(const Node* target) const;

    /// Steps every running action by dt seconds, then stops and removes the
    /// finished ones. Not re-entrant.
    void update(float dt);

private:
    ActionManager() = default;

    struct Element {
        const Node* target = nullptr;
        // Retained. During an update removed actions leave null holes, which
        // are closed when the update ends.
        std::vector<Action*> actions;
        bool paused = false;
    };

    Element* find(const Node* target);
    const Element* find(const Node* target) const;
    /// Takes the action out of its slot, stops it and releases it.
    void removeAt(Element& element, size_t index);
    /// Takes every action out of the element, then stops and releases them.
    void removeAllIn(Element& element);
    /// Closes the holes left by removals during an update and forgets targets
    /// without actions once they are the majority.
    void compact();

    // Elements live in the map (their addresses are stable until erased, and
    // they are erased only by compact()); order_ lists them in order of first
    // action for reproducible stepping.
    std::unordered_map<const Node*, Element> targets_;
    std::vector<Element*> order_;
    bool updating_ = false;
    bool removedSinceCompact_ = false;  // compact() has work only after removals
};

}  // namespace stage
