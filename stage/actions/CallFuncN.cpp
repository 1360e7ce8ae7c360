/*
 * Fires either a stored function or a target's member function with the action's node. Each
 * create() fills one of the two, and execute() and clone() test function_ to tell which.
 */
#include "stage/actions/CallFuncN.h"

#include "stage/base/Create.h"

namespace stage {

CallFuncN* CallFuncN::create(Ref* target, SEL_CallFuncN selector) {
    auto* action = new CallFuncN();
    action->callTarget_ = target;
    action->selector_ = selector;
    return makeAutoreleased(action);
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* action = new CallFuncN();
    action->function_ = std::move(function);
    return makeAutoreleased(action);
}

void CallFuncN::execute() {
    Node* node = getTarget();
    if (function_) {
        function_(node);
        return;
    }
    // Local copies, as in CallFunc::execute.
    Ref* target = callTarget_;
    // With a null target or a null selector the action does nothing.
    const SEL_CallFuncN selector = selector_;
    if (target && selector) (target->*selector)(node);
}

CallFuncN* CallFuncN::clone() const { return function_ ? create(function_) : create(callTarget_, selector_); }

}  // namespace stage
