/*
 * Delivers named posts to registered member functions through one lazily created instance.
 * Registrations sit in observers_ as shared records, and a post copies the matching pointers
 * before it calls out, so callbacks may add or remove observers, or even destroy the center, while
 * it runs. Removal has two parts for that reason: the record leaves observers_, and its removed
 * flag tells a running post to skip it.
 */
#include "stage/services/NotificationCenter.h"

#include <algorithm>

namespace stage {

namespace {

std::unique_ptr<NotificationCenter>& instanceSlot() {
    static std::unique_ptr<NotificationCenter> instance;
    return instance;
}

}  // namespace

NotificationCenter* NotificationCenter::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new NotificationCenter());
    return slot.get();
}

void NotificationCenter::destroyInstance() { instanceSlot().reset(); }

NotificationCenter::~NotificationCenter() {
    // A post still running holds its own references; make it call no one.
    for (auto& observer : observers_) observer->removed = true;
}

void NotificationCenter::addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name,
                                     Ref* object) {
    if (!target || !selector) return;
    for (const auto& observer : observers_) {
        // The selector takes no part in the comparison: a second call with the same target, name
        // and filter but another selector changes nothing, and the first selector stays.
        if (observer->target == target && observer->name == name && observer->object == object) return;
    }
    observers_.push_back(std::make_shared<Observer>(Observer{target, selector, name, object}));
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    std::erase_if(observers_, [&](const std::shared_ptr<Observer>& observer) {
        if (observer->target != target || observer->name != name) return false;
        observer->removed = true;
        return true;
    });
}

int NotificationCenter::removeAllObservers(Ref* target) {
    size_t removed = std::erase_if(observers_, [&](const std::shared_ptr<Observer>& observer) {
        if (observer->target != target) return false;
        observer->removed = true;
        return true;
    });
    return static_cast<int>(removed);
}

void NotificationCenter::postNotification(const std::string& name) { postNotification(name, nullptr); }

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // Work on a snapshot: observers added meanwhile wait for the next post,
    // removed ones are marked and skipped.
    std::vector<std::shared_ptr<Observer>> snapshot;
    for (const auto& observer : observers_) {
        // A post without an object reaches only observers without a filter, since a set filter
        // never equals null.
        if (observer->name == name && (!observer->object || observer->object == object)) {
            snapshot.push_back(observer);
        }
    }
    if (snapshot.empty()) return;
    // A callback may drop the last other reference to the object while later callbacks still have
    // to receive it.
    if (object) object->retain();
    for (const auto& observer : snapshot) {
        if (!observer->removed) (observer->target->*observer->selector)(object);
    }
    if (object) object->release();
}

}  // namespace stage
