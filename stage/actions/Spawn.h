// Runs actions together, all started when the spawn starts; its duration is
// the longest one's. Actions as long as the spawn follow its progress
// directly (so an eased spawn passes overshoot on to them); shorter ones are
// finished with update(1) and stopped when their time is up. Actions are
// retained. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "stage/actions/ActionInterval.h"
#include "stage/base/Vector.h"

namespace stage {

class Spawn : public ActionInterval {
public:
    /// The actions up to the first null; null when the list is empty.
    template <typename... More>
    static Spawn* create(FiniteTimeAction* first, More... more) {
        FiniteTimeAction* const list[] = {first, static_cast<FiniteTimeAction*>(more)...};
        return createFromList(list, 1 + sizeof...(more));
    }
    /// Null (and logged) when the vector is empty.
    static Spawn* create(const Vector<FiniteTimeAction*>& actions);

    const Vector<FiniteTimeAction*>& getActions() const { return actions_; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;
    /// Every action reversed; shorter ones are delayed so that, as in the
    /// original, they meet the others at the far end. Null when one of them
    /// has no reverse.
    Spawn* reverse() const override;

private:
    Spawn() = default;
    static Spawn* createFromList(FiniteTimeAction* const* list, size_t count);
    void refreshDuration();

    Vector<FiniteTimeAction*> actions_;  // retained
    std::vector<bool> finished_;         // per action, while running
};

}  // namespace stage
