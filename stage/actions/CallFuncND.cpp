/*
 * Calls a target's member function with the action's node and a stored pointer, and does nothing
 * if the target or selector is null.
 */
#include "stage/actions/CallFuncND.h"

#include "stage/base/Create.h"

namespace stage {

CallFuncND* CallFuncND::create(Ref* target, SEL_CallFuncND selector, void* data) {
    auto* action = new CallFuncND();
    action->callTarget_ = target;
    action->selector_ = selector;
    action->data_ = data;
    return makeAutoreleased(action);
}

void CallFuncND::execute() {
    // Local copies, as in CallFunc::execute.
    Ref* target = callTarget_;
    const SEL_CallFuncND selector = selector_;
    if (target && selector) (target->*selector)(getTarget(), data_);
}

// The copy passes the same data pointer, so the data must outlive both actions.
CallFuncND* CallFuncND::clone() const { return create(callTarget_, selector_, data_); }

}  // namespace stage
