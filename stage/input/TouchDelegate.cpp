/*
 * Empty defaults, so that a delegate overrides only the callbacks of the kinds it registers for.
 */
#include "stage/input/TouchDelegate.h"

namespace stage {

// False leaves the touch unclaimed, so it goes on to later handlers.
bool TouchDelegate::onTouchBegan(Touch*) { return false; }
void TouchDelegate::onTouchMoved(Touch*) {}
void TouchDelegate::onTouchEnded(Touch*) {}
void TouchDelegate::onTouchCancelled(Touch*) {}
void TouchDelegate::onTouchesBegan(const std::vector<Touch*>&) {}
void TouchDelegate::onTouchesMoved(const std::vector<Touch*>&) {}
void TouchDelegate::onTouchesEnded(const std::vector<Touch*>&) {}
void TouchDelegate::onTouchesCancelled(const std::vector<Touch*>&) {}

}  // namespace stage
