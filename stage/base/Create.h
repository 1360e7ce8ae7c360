// The one shape of every `create` factory: construct, run the initialisation
// step, delete and return null when it fails, else hand the creator's
// reference to the autorelease pool. Main thread only, like Ref.
#pragma once

#include <functional>
#include <utility>

namespace stage {

/// Runs `init` (a member function pointer or any callable taking `T*`, then
/// `args`) on the freshly constructed `object`; returns it autoreleased, or
/// deletes it and returns null when `init` answers false. Called from a
/// class's own factory, so protected constructors and init steps stay so:
/// `return stage::makeAutoreleased(new Splash(), &Splash::init);`
template <typename T, typename Init, typename... Args>
T* makeAutoreleased(T* object, Init&& init, Args&&... args) {
    if (!object) return nullptr;
    if (!std::invoke(std::forward<Init>(init), object, std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

/// The same for a factory whose set-up cannot fail (it only stores values):
/// hands the creator's reference to the pool and returns `object`.
template <typename T>
T* makeAutoreleased(T* object) {
    object->autorelease();
    return object;
}

}  // namespace stage
