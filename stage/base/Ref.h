// Intrusive reference counting for every engine object. An object starts with
// a count of 1 owned by its creator; `create` factories hand that reference to
// the autorelease pool, which the director drains at the end of each frame.
// Main thread only.
#pragma once

#include <cstdint>

namespace stage {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    /// Drops one reference; the object is deleted when the count reaches zero.
    void release();
    /// Hands one reference to the current autorelease pool; returns this.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;

private:
    unsigned int referenceCount_ = 1;
};

/// The handler-target type of member-function handlers (never retained).
using Object = Ref;

}  // namespace stage
