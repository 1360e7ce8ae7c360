/*
 * Makes one nail's record, autoreleased: a caller that keeps it must retain it.
 */
#include "model/SharedLayerInfo.h"

#include "framework/nodes/RVSprite.h"
#include "stage/base/Create.h"

SharedLayerInfo* SharedLayerInfo::create() {
    return stage::makeAutoreleased(new SharedLayerInfo(), [](SharedLayerInfo*) { return true; });
}

SharedLayerInfo::~SharedLayerInfo() = default;
