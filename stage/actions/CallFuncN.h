// Calls a function with the action's node at its moment: a member function
// of a handler target (not retained) or a std::function. Main thread only.
#pragma once

#include <functional>

#include "stage/actions/CallFunc.h"

namespace stage {

class CallFuncN : public CallFunc {
public:
    /// Calls (target->*selector)(node).
    static CallFuncN* create(Ref* target, SEL_CallFuncN selector);
    static CallFuncN* create(std::function<void(Node*)> function);

    void execute() override;
    CallFuncN* clone() const override;

protected:
    CallFuncN() = default;

private:
    SEL_CallFuncN selector_ = nullptr;
    std::function<void(Node*)> function_;
};

}  // namespace stage
