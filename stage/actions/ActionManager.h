// Runs the actions of every node. The director owns one and ticks it every
// frame through the scheduler. Actions are retained while they run; targets
// are not retained (a node removes its actions on clean-up and destruction).
// Adding and removing actions from inside an action's step is safe. Main
// thread only.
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

    /// Starts the action on the target; a paused target's actions wait.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    /// The first running action with the tag on the target, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    /// Steps every running action by dt seconds and removes the finished ones.
    void update(float dt);

private:
    ActionManager() = default;
    struct Element;
    Element* find(const Node* target) const;
    void removeElementIfEmpty(Node* target);

    struct Element {
        std::vector<Action*> actions;  // retained
        bool paused = false;
    };
    std::unordered_map<const Node*, Element> targets_;
    std::vector<const Node*> order_;  // targets in order of first action, for reproducible stepping
    const Node* currentTarget_ = nullptr;
    bool currentTargetSalvaged_ = false;
};

}  // namespace stage
