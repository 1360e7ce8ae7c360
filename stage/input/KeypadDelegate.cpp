/*
 * Empty default handlers, so a delegate overrides just the keys it handles.
 */
#include "stage/input/KeypadDelegate.h"

namespace stage {

void KeypadDelegate::keyBackClicked() {}
void KeypadDelegate::keyMenuClicked() {}

}  // namespace stage
