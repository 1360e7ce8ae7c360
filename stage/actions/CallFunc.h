// Calls a function at its moment: a member function of a handler target (not
// retained: whoever sets it keeps the target alive while the action may run)
// or a std::function. CallFuncN and CallFuncND also pass the action's node
// (and a pointer of data). Safe to stop the action, or every action of its
// node, from inside the call. Main thread only.
#pragma once

#include <functional>

#include "stage/actions/ActionInstant.h"
#include "stage/base/Handlers.h"

namespace stage {

class CallFunc : public ActionInstant {
public:
    /// Calls (target->*selector)().
    static CallFunc* create(Ref* target, SEL_CallFunc selector);
    static CallFunc* create(std::function<void()> function);

    /// Calls the function now.
    virtual void execute();

    void update(float t) override;
    CallFunc* clone() const override;

protected:
    CallFunc() = default;
    Ref* callTarget_ = nullptr;  // not retained

private:
    SEL_CallFunc selector_ = nullptr;
    std::function<void()> function_;
};

}  // namespace stage
