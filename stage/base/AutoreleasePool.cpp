/*
 * Collects references and gives each one up in drain(); an object added twice is released twice.
 */
#include "stage/base/AutoreleasePool.h"

#include <algorithm>

#include "stage/base/Macros.h"
#include "stage/base/Ref.h"

namespace stage {

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return &pool;
}

void AutoreleasePool::addObject(Ref* object) {
    STAGE_ASSERT(object != nullptr, "autorelease of null");
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    STAGE_ASSERT(!draining_, "nested drain");
    draining_ = true;
    std::vector<Ref*> batch;
    // Releasing can run destructors that autorelease more objects; swapping the list out first
    // keeps those additions from disturbing the loop.
    batch.swap(objects_);
    for (Ref* object : batch) {
        object->release();
    }
    draining_ = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace stage
