// Named notifications from any part of the engine or the game to observers
// (a target plus a SEL_CallFuncO member function). Targets are not retained:
// an observer removes itself before it goes away. An observer with an object
// filter receives only posts that carry that object; without a filter it
// receives every post of its name. Observers may be added or removed while a
// post runs: a removed observer is not called later in that post, and one
// added during a post is first called by the next post. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "stage/base/Handlers.h"

namespace stage {

class NotificationCenter {
public:
    /// Posted (with no object) when the GL context was re-created and the
    /// engine's drawing state, shaders and textures have been restored.
    static constexpr const char* kEventComeToForeground = "event_come_to_foreground";

    static NotificationCenter* getInstance();
    /// Drops the singleton and all its observers.
    static void destroyInstance();

    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;
    ~NotificationCenter();

    /// Registers `selector` on `target` for `name`; `object` (not retained),
    /// when not null, is the filter. Adding the same target, name and filter
    /// twice keeps one registration.
    void addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name, Ref* object = nullptr);
    /// Removes every registration of `target` for `name`, whatever its filter.
    void removeObserver(Ref* target, const std::string& name);
    /// Removes every registration of `target`; returns how many there were.
    int removeAllObservers(Ref* target);

    /// Calls the observers of `name`, in order of registration, with `object`
    /// as the argument (retained for the duration of the post).
    void postNotification(const std::string& name);
    void postNotification(const std::string& name, Ref* object);

private:
    NotificationCenter() = default;

    struct Observer {
        Ref* target;  // not retained
        SEL_CallFuncO selector;
        std::string name;
        Ref* object;  // the filter, not retained
        bool removed = false;
    };

    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace stage
