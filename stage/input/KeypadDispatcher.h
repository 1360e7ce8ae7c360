// Delivers the back and menu keys to every registered delegate, in order of
// registration. A delegate removed during a delivery gets nothing more; one
// added during a delivery gets the next key. The director owns the
// dispatcher; delegates are not retained. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

namespace stage {

class KeypadDelegate;

enum class KeypadKey { kBack, kMenu };

class KeypadDispatcher {
public:
    /// Registering a delegate twice is ignored.
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const KeypadDelegate* delegate) const;
    size_t getDelegateCount() const;

    /// The host's entry point for a key press.
    void dispatchKey(KeypadKey key);

private:
    struct Entry {
        KeypadDelegate* delegate;  // not retained
        bool removed;
    };
    std::vector<Entry> delegates_;
    int dispatchDepth_ = 0;
};

}  // namespace stage
