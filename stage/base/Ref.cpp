/*
 * Counts references and deletes the object at zero.
 */
#include "stage/base/Ref.h"

#include "stage/base/AutoreleasePool.h"
#include "stage/base/Macros.h"

namespace stage {

Ref::~Ref() = default;

void Ref::retain() {
    STAGE_ASSERT(referenceCount_ > 0, "retain of a released object");
    ++referenceCount_;
}

void Ref::release() {
    STAGE_ASSERT(referenceCount_ > 0, "release of a released object");
    --referenceCount_;
    if (referenceCount_ == 0) {
        // Nothing may touch a member after this.
        delete this;
    }
}

Ref* Ref::autorelease() {
    // The count stays unchanged: the caller's own reference passes to the pool.
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

}  // namespace stage
