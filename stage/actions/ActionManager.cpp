/*
 * Keeps a list of retained actions per node in a map, and a vector of pointers to the map's
 * entries that fixes the stepping order. Adding appends to these lists; removing takes an action
 * out of its slot, stops it and releases it. While update() walks the lists, removals only blank
 * their slots and additions land past the counts taken at the start, so its indices hold.
 * compact() closes the blanks afterwards and is the only place that erases entries, from map and
 * vector together.
 */
#include "stage/actions/ActionManager.h"

#include <algorithm>

#include "stage/actions/Action.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/base/Macros.h"

namespace stage {

namespace {

// A list can be non-empty and still hold no action, since removals during an update leave null
// slots; testing empty() would not be enough.
bool hasLiveActions(const std::vector<Action*>& actions) {
    return std::any_of(actions.begin(), actions.end(), [](const Action* a) { return a != nullptr; });
}

}  // namespace

ActionManager* ActionManager::create() { return makeAutoreleased(new ActionManager()); }

ActionManager::~ActionManager() {
    STAGE_ASSERT(!updating_, "action manager destroyed during its update");
    // Stops the remaining actions and gives back the reference taken for each in addAction().
    removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : &it->second;
}

const ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : &it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log(kLogWarn, "ActionManager", "addAction: %s is null; nothing runs",
            action ? "the target" : "the action");
        return;
    }
    STAGE_ASSERT(action->getTarget() == nullptr || action->getTarget() == target,
                 "the action is running on another node; run a clone");
    auto [it, inserted] = targets_.try_emplace(target);
    Element& element = it->second;
    if (inserted) {
        element.target = target;
        order_.push_back(&element);
    }
    // An element can outlive its actions, so a pause flag left over from earlier ones is replaced
    // here once nothing live remains.
    if (!hasLiveActions(element.actions)) element.paused = paused;
    STAGE_ASSERT(std::find(element.actions.begin(), element.actions.end(), action) == element.actions.end(),
                 "the action already runs on this target");
    // Retained and listed before it starts, so a start that queries the manager already finds the
    // action in place.
    action->retain();
    element.actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAt(Element& element, size_t index) {
    Action* action = element.actions[index];
    removedSinceCompact_ = true;
    // Leave a hole while updating so the update's indices stay valid.
    if (updating_) {
        element.actions[index] = nullptr;
    } else {
        element.actions.erase(element.actions.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // The slot is given up before stop() runs, so a stop that calls back into the manager no
    // longer finds this action. The release comes last because it may drop the final reference.
    action->stop();
    action->release();
}

void ActionManager::removeAllIn(Element& element) {
    // Take them all out before stopping any, so that a stop which touches
    // the manager sees a consistent element.
    std::vector<Action*> taken = element.actions;
    removedSinceCompact_ = true;
    if (updating_) {
        std::fill(element.actions.begin(), element.actions.end(), nullptr);
    } else {
        element.actions.clear();
    }
    for (Action* action : taken) {
        if (!action) continue;
        action->stop();
        action->release();
    }
}

void ActionManager::removeAllActions() {
    // Goes by index and rereads the size, because a stop may add a new target and make order_
    // reallocate; a target appended that way is emptied too.
    for (size_t t = 0; t < order_.size(); ++t) removeAllIn(*order_[t]);
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (Element* element = find(target)) removeAllIn(*element);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* element = find(action->getOriginalTarget());
    if (!element) return;
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it != element->actions.end()) removeAt(*element, static_cast<size_t>(it - element->actions.begin()));
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        Action* action = element->actions[i];
        if (action && action->getTag() == tag) {
            removeAt(*element, i);
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* element = find(target);
    if (!element) return nullptr;
    for (Action* action : element->actions) {
        if (action && action->getTag() == tag) return action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    if (!element) return 0;
    return static_cast<size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                             [](const Action* a) { return a != nullptr; }));
}

// May set the flag on an element without live actions. That has no lasting effect:
// isTargetPaused() also asks for a live action, and addAction() overwrites the flag in that case.
void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* element = find(target);
    return element && element->paused && hasLiveActions(element->actions);
}

void ActionManager::update(float dt) {
    STAGE_ASSERT(!updating_, "ActionManager::update is not re-entrant");
    updating_ = true;
    // Only what existed when the update began is stepped; later additions
    // are appended past these counts and wait for the next update.
    const size_t targetCount = order_.size();
    for (size_t t = 0; t < targetCount; ++t) {
        // The pointer is copied out because a step may add a target and reallocate order_. The
        // element itself stays put, as compact() returns at once during an update.
        Element* element = order_[t];
        const size_t actionCount = element->actions.size();
        // The pause flag is read again before each action, so a step that pauses its own target
        // holds back that target's later actions in the same update.
        for (size_t i = 0; i < actionCount && !element->paused; ++i) {
            Action* action = element->actions[i];
            if (!action) continue;
            // Keep the action alive through its step even if the step removes it.
            action->retain();
            action->step(dt);
            // The step may already have removed the action, leaving null in the slot; the
            // comparison keeps it from being stopped and released a second time.
            if (element->actions[i] == action && action->isDone()) removeAt(*element, i);
            action->release();
        }
    }
    // Must be cleared before compact(), which does nothing while it is set.
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    if (updating_ || !removedSinceCompact_) return;
    removedSinceCompact_ = false;
    size_t empty = 0;
    for (Element* element : order_) {
        std::erase(element->actions, nullptr);
        if (element->actions.empty()) ++empty;
    }
    // Forgetting a target costs a pass over order_, so empty elements are
    // kept (and reused) until they are the majority.
    if (empty == 0 || empty * 2 < order_.size()) return;
    // Exactly half is enough to get here: with 2 of 5 targets empty, 4 < 5 returns above, but with
    // 2 of 4 empty, 4 < 4 fails and both are forgotten.
    std::vector<Element*> kept;
    kept.reserve(order_.size() - empty);
    for (Element* element : order_) {
        if (element->actions.empty()) {
            // Destroys the element, so order_ holds a dangling pointer until the swap below.
            targets_.erase(element->target);
        } else {
            kept.push_back(element);
        }
    }
    order_.swap(kept);
}

}  // namespace stage
