/*
 * Carries an enabled flag and a recursive flag from creation to execution, where both go to
 * setEnabled of the target's RVBase part, if any.
 */
#include "framework/nodes/RVActionSetEnabled.h"

#include "framework/nodes/RVBase.h"
#include "stage/base/Create.h"
#include "stage/core/Node.h"

RVActionSetEnabled* RVActionSetEnabled::create(bool enabled, bool recursive) {
    auto* action = new RVActionSetEnabled();
    action->enabled_ = enabled;
    action->recursive_ = recursive;
    return stage::makeAutoreleased(action);
}

void RVActionSetEnabled::execute(stage::Node* target) {
    if (RVBase* base = RVBase::convertToRVBase(target)) base->setEnabled(enabled_, recursive_);
}
