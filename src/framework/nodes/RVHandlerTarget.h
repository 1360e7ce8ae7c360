// The one target object a widget keeps for all of its handlers (object plus
// member function). Assigning a handler with a non-null target replaces the
// target of every handler and may switch an enabling flag on; a null target
// only replaces the function. The target is never retained: its owner clears
// it (or outlives the widget). Main thread only.
#pragma once

#include <utility>

#include "stage/base/Ref.h"

class RVHandlerTarget {
public:
    /// Stores `handler` in `slot`; a non-null `target` becomes the one target
    /// and, when `enable` is given, sets it to true (clickAble, moveAble...).
    template <typename Handler>
    void assign(Handler& slot, Handler handler, stage::Ref* target, bool* enable = nullptr) {
        slot = handler;
        if (target) {
            target_ = target;
            if (enable) *enable = true;
        }
    }

    /// True when both the target and `handler` are set.
    template <typename Handler>
    bool canCall(Handler handler) const {
        return target_ && handler;
    }

    /// Calls `handler` on the target; answers `fallback` when either is unset.
    template <typename Result, typename Handler, typename... Args>
    Result callOr(Result fallback, Handler handler, Args&&... args) const {
        if (!canCall(handler)) return fallback;
        return (target_->*handler)(std::forward<Args>(args)...);
    }

    /// Calls a handler that answers nothing; does nothing when either is unset.
    template <typename Handler, typename... Args>
    void call(Handler handler, Args&&... args) const {
        if (canCall(handler)) (target_->*handler)(std::forward<Args>(args)...);
    }

    stage::Ref* get() const { return target_; }
    void set(stage::Ref* target) { target_ = target; }
    void clear() { target_ = nullptr; }

private:
    stage::Ref* target_ = nullptr;  // not retained
};
