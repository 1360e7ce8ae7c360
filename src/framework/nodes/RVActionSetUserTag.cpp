/*
 * Stores a float tag at creation and writes it to the target's RVBase part on execution; other
 * nodes stay as they are.
 */
#include "framework/nodes/RVActionSetUserTag.h"

#include "framework/nodes/RVBase.h"
#include "stage/base/Create.h"
#include "stage/core/Node.h"

RVActionSetUserTag* RVActionSetUserTag::create(float tag) {
    auto* action = new RVActionSetUserTag();
    action->tag_ = tag;
    return stage::makeAutoreleased(action);
}

void RVActionSetUserTag::execute(stage::Node* target) {
    if (RVBase* base = RVBase::convertToRVBase(target)) base->setUserTag(tag_);
}
