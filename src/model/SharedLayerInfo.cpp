#include "model/SharedLayerInfo.h"

#include "framework/nodes/RVSprite.h"

SharedLayerInfo* SharedLayerInfo::create() {
    auto* info = new SharedLayerInfo();
    info->autorelease();
    return info;
}

SharedLayerInfo::~SharedLayerInfo() = default;
