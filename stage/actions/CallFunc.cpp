#include "stage/actions/CallFunc.h"

#include "stage/base/Create.h"

namespace stage {

CallFunc* CallFunc::create(Ref* target, SEL_CallFunc selector) {
    auto* action = new CallFunc();
    action->callTarget_ = target;
    action->selector_ = selector;
    return makeAutoreleased(action);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc();
    action->function_ = std::move(function);
    return makeAutoreleased(action);
}

void CallFunc::execute() {
    if (function_) {
        function_();
        return;
    }
    // Call through local copies: GCC 12 at -O0 with the address and vptr
    // sanitizers miscompiles a member-pointer call made on member fields.
    Ref* target = callTarget_;
    const SEL_CallFunc selector = selector_;
    if (target && selector) (target->*selector)();
}

void CallFunc::update(float) { execute(); }

CallFunc* CallFunc::clone() const { return function_ ? create(function_) : create(callTarget_, selector_); }

}  // namespace stage
