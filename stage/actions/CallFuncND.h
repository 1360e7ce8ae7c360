// Calls a member function of a handler target (not retained) with the
// action's node and a data pointer (not owned) at its moment. Main thread only.
#pragma once

#include "stage/actions/CallFuncN.h"

namespace stage {

class CallFuncND : public CallFuncN {
public:
    /// Calls (target->*selector)(node, data).
    static CallFuncND* create(Ref* target, SEL_CallFuncND selector, void* data);

    void execute() override;
    CallFuncND* clone() const override;

private:
    CallFuncND() = default;
    SEL_CallFuncND selector_ = nullptr;
    void* data_ = nullptr;  // not owned
};

}  // namespace stage
