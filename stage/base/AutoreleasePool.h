// The pool that holds the references handed over by `autorelease`. There is
// one process-wide pool; the director drains it at the end of every frame and
// tests drain it explicitly. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

namespace stage {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    /// Releases every held reference once. Objects autoreleased while draining
    /// stay in the pool for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    bool draining_ = false;
};

}  // namespace stage
