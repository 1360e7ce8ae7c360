/*
 * Passes a key to the registered delegates in the order they were added. Delegates may add or
 * remove entries, or dispatch again, from inside a callback: while dispatchDepth_ is above 0,
 * removal only marks entries, and the outermost dispatchKey erases them.
 */
#include "stage/input/KeypadDispatcher.h"

#include <algorithm>

#include "stage/input/KeypadDelegate.h"

namespace stage {

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    // A delegate removed and added again during a dispatch gets a new entry beside its marked one,
    // since hasDelegate skips marked entries.
    if (delegate == nullptr || hasDelegate(delegate)) return;
    delegates_.push_back({delegate, false});
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    for (Entry& entry : delegates_) {
        if (entry.delegate == delegate) entry.removed = true;
    }
    if (dispatchDepth_ == 0) std::erase_if(delegates_, [](const Entry& e) { return e.removed; });
}

void KeypadDispatcher::removeAllDelegates() {
    for (Entry& entry : delegates_) entry.removed = true;
    if (dispatchDepth_ == 0) delegates_.clear();
}

bool KeypadDispatcher::hasDelegate(const KeypadDelegate* delegate) const {
    return std::any_of(delegates_.begin(), delegates_.end(),
                       [delegate](const Entry& e) { return e.delegate == delegate && !e.removed; });
}

size_t KeypadDispatcher::getDelegateCount() const {
    return static_cast<size_t>(
        std::count_if(delegates_.begin(), delegates_.end(), [](const Entry& e) { return !e.removed; }));
}

void KeypadDispatcher::dispatchKey(KeypadKey key) {
    ++dispatchDepth_;
    // Delegates added during the delivery are appended beyond `count`.
    size_t count = delegates_.size();
    // Goes by index because an added delegate may reallocate the vector, which would break
    // iterators; nothing is erased meanwhile, so `count` stays in range.
    for (size_t i = 0; i < count; ++i) {
        if (delegates_[i].removed) continue;
        KeypadDelegate* delegate = delegates_[i].delegate;
        if (key == KeypadKey::kBack) {
            delegate->keyBackClicked();
        } else {
            delegate->keyMenuClicked();
        }
    }
    if (--dispatchDepth_ == 0) std::erase_if(delegates_, [](const Entry& e) { return e.removed; });
}

}  // namespace stage
