/*
 * Turns host and injected events into Touch objects and delivers them to the handlers.
 * handlePixels and injectTouches build Inputs; handle matches these by id with activeTouches_ and
 * passes the touches to dispatch, which walks targeted_ first and then gives standard_ what was
 * not swallowed. Callbacks may call back into the dispatcher, so dispatchDepth_ counts the
 * deliveries in progress. While it is above zero, registered handlers are only marked as removed,
 * and additions and priority changes wait in the pending lists. applyPendingChanges carries them
 * out at depth zero, so neither list changes under a running loop.
 */
#include "stage/input/TouchDispatcher.h"

#include <algorithm>

#include "stage/base/Log.h"
#include "stage/base/Vector.h"
#include "stage/core/Director.h"
#include "stage/core/GLView.h"
#include "stage/input/Touch.h"
#include "stage/input/TouchDelegate.h"

namespace stage {

// Constructor and destructor are defined here, where Touch is a complete type; the header only
// forward-declares it, yet holds RefPtr<Touch> in the map of active touches.
TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

// ----------------------------------------------------------- registration

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    addHandler(delegate, priority, swallowsTouches, true);
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
    addHandler(delegate, priority, false, false);
}

// Each accepted registration takes a new sequence number, so a delegate that is removed and added
// again goes behind others of equal priority.
void TouchDispatcher::addHandler(TouchDelegate* delegate, int priority, bool swallows, bool targeted) {
    if (delegate == nullptr) return;
    if (findHandler(delegate, targeted) != nullptr) {
        log(kLogDebug, "TouchDispatcher", "delegate %p is already registered as a %s handler",
            static_cast<void*>(delegate), targeted ? "targeted" : "standard");
        return;
    }
    auto handler = std::make_unique<Handler>();
    handler->delegate = delegate;
    handler->priority = priority;
    handler->swallows = swallows;
    handler->targeted = targeted;
    handler->sequence = nextSequence_++;
    if (dispatchDepth_ > 0) {
        pendingAdds_.push_back(std::move(handler));
    } else {
        insertSorted(std::move(handler));
    }
}

// Searches the waiting additions too, so a second registration within the same dispatch is still
// recognized. Handlers marked as removed are skipped, which lets a delegate register again before
// its old handler is erased.
TouchDispatcher::Handler* TouchDispatcher::findHandler(const TouchDelegate* delegate, bool targeted) const {
    for (const auto* list : {&targeted_, &standard_, &pendingAdds_}) {
        for (const auto& handler : *list) {
            if (handler->delegate == delegate && handler->targeted == targeted && !handler->removed) {
                return handler.get();
            }
        }
    }
    return nullptr;
}

void TouchDispatcher::insertSorted(std::unique_ptr<Handler> handler) {
    auto& list = handler->targeted ? targeted_ : standard_;
    // The binary search needs a list already sorted by offeredBefore. With (priority, sequence)
    // entries (-128, 4), (0, 1) and (5, 2), a new (0, 6) lands between the last two.
    auto at = std::upper_bound(list.begin(), list.end(), handler, offeredBefore);
    list.insert(at, std::move(handler));
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (delegate == nullptr) return;
    // No delivery loop walks the waiting additions, so these can be erased at once, even during a
    // dispatch.
    std::erase_if(pendingAdds_, [delegate](const auto& h) { return h->delegate == delegate; });
    for (auto* list : {&targeted_, &standard_}) {
        for (auto& handler : *list) {
            // Only a mark: a dispatch further up the stack may still hold a pointer to this
            // handler and reads the flag after its callback returns.
            if (handler->delegate == delegate) handler->removed = true;
        }
    }
    if (dispatchDepth_ == 0) applyPendingChanges();
}

void TouchDispatcher::removeAllDelegates() {
    pendingAdds_.clear();
    pendingPriorities_.clear();
    for (auto* list : {&targeted_, &standard_}) {
        for (auto& handler : *list) handler->removed = true;
    }
    if (dispatchDepth_ == 0) applyPendingChanges();
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    if (!hasDelegate(delegate)) {
        log(kLogDebug, "TouchDispatcher", "setPriority %d: delegate %p is not registered", priority,
            static_cast<void*>(delegate));
        return;
    }
    // Queued even when no dispatch runs, so that the change and the sorting after it live in one
    // place, applyPendingChanges.
    pendingPriorities_.emplace_back(delegate, priority);
    if (dispatchDepth_ == 0) applyPendingChanges();
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const {
    return findHandler(delegate, true) != nullptr || findHandler(delegate, false) != nullptr;
}

int TouchDispatcher::getPriority(const TouchDelegate* delegate) const {
    Handler* handler = findHandler(delegate, true);
    if (handler == nullptr) handler = findHandler(delegate, false);
    // 0 is also a valid priority; a caller that must tell the two apart asks hasDelegate.
    if (handler == nullptr) return 0;
    // A priority change waiting for the end of the dispatch is already the answer.
    for (auto it = pendingPriorities_.rbegin(); it != pendingPriorities_.rend(); ++it) {
        // The newest change is looked at first, because applyPendingChanges runs through them in
        // order and the last one wins.
        if (it->first == delegate) return it->second;
    }
    return handler->priority;
}

// Must run only at dispatch depth zero, since it destroys handlers and reorders the lists. It
// calls no delegate, so nothing can queue further changes while it works.
void TouchDispatcher::applyPendingChanges() {
    for (auto* list : {&targeted_, &standard_}) {
        std::erase_if(*list, [](const auto& h) { return h->removed; });
    }
    std::vector<std::pair<TouchDelegate*, int>> priorities;
    priorities.swap(pendingPriorities_);
    for (const auto& [delegate, priority] : priorities) {
        // The waiting additions are included, so a delegate added and given a new priority in one
        // dispatch is inserted at its final place.
        for (auto* list : {&targeted_, &standard_, &pendingAdds_}) {
            for (auto& handler : *list) {
                if (handler->delegate == delegate) handler->priority = priority;
            }
        }
    }
    // The sorting comes before the additions, because insertSorted relies on sorted lists.
    if (!priorities.empty()) {
        std::stable_sort(targeted_.begin(), targeted_.end(), offeredBefore);
        std::stable_sort(standard_.begin(), standard_.end(), offeredBefore);
    }
    std::vector<std::unique_ptr<Handler>> adds;
    adds.swap(pendingAdds_);
    for (auto& handler : adds) insertSorted(std::move(handler));
}

// --------------------------------------------------------------- touches

void TouchDispatcher::handlePixels(TouchPhase phase, int count, const int ids[], const float xs[],
                                   const float ys[]) {
    std::vector<Input> inputs;
    // A negative count is raised to 0 first; cast directly, -1 would become a huge size and the
    // reservation would throw. The loop below then runs zero times.
    inputs.reserve(static_cast<size_t>(std::max(count, 0)));
    Director* director = Director::getInstance();
    for (int i = 0; i < count; ++i) {
        Point view(xs[i], ys[i]);
        inputs.push_back({ids[i], view, director->convertToGL(view)});
    }
    handle(phase, inputs);
}

void TouchDispatcher::handleTouchesBegan(int count, const int ids[], const float xs[], const float ys[]) {
    handlePixels(TouchPhase::kBegan, count, ids, xs, ys);
}

void TouchDispatcher::handleTouchesMoved(int count, const int ids[], const float xs[], const float ys[]) {
    handlePixels(TouchPhase::kMoved, count, ids, xs, ys);
}

void TouchDispatcher::handleTouchesEnded(int count, const int ids[], const float xs[], const float ys[]) {
    handlePixels(TouchPhase::kEnded, count, ids, xs, ys);
}

void TouchDispatcher::handleTouchesCancelled(int count, const int ids[], const float xs[], const float ys[]) {
    handlePixels(TouchPhase::kCancelled, count, ids, xs, ys);
}

void TouchDispatcher::injectTouches(TouchPhase phase, const std::vector<TouchPoint>& touches) {
    GLView* view = Director::getInstance()->getOpenGLView();
    std::vector<Input> inputs;
    inputs.reserve(touches.size());
    for (const TouchPoint& t : touches) {
        // Without a GL view there is no pixel conversion, and the point location serves as the
        // view location too.
        inputs.push_back({t.id, view ? view->convertToPixels(t.location) : t.location, t.location});
    }
    handle(phase, inputs);
}

void TouchDispatcher::injectTouch(TouchPhase phase, int id, const Point& location) {
    injectTouches(phase, {TouchPoint{id, location}});
}

// Both sides have to be cleared. Claims are matched by id alone, so one left behind would bring a
// later touch with the same id to a handler that never claimed it.
void TouchDispatcher::forgetTouches() {
    activeTouches_.clear();
    for (auto* list : {&targeted_, &standard_}) {
        for (auto& handler : *list) handler->claimed.clear();
    }
}

void TouchDispatcher::handle(TouchPhase phase, const std::vector<Input>& inputs) {
    Vector<Touch*> touches;  // keeps ended touches alive through the dispatch
    for (const Input& input : inputs) {
        auto active = activeTouches_.find(input.id);
        if (phase == TouchPhase::kBegan) {
            if (active != activeTouches_.end()) {
                log(kLogDebug, "TouchDispatcher", "touch %d began again; the earlier one is cancelled",
                    input.id);
                // The copy keeps the old touch alive after its map entry is gone. The cancel goes
                // out before the new touch exists, so claims on this id are released first and
                // cannot mix with those of the new touch.
                ActiveTouch stale = active->second;
                activeTouches_.erase(active);
                if (stale.offered) dispatch(TouchPhase::kCancelled, {stale.touch.get()});
            }
            Touch* touch = Touch::create(input.id, input.view, input.location);
            // The switch is read once, here, and stored with the touch; turning it on or off later
            // does not change where this touch's events go.
            activeTouches_[input.id] = ActiveTouch{touch, dispatchEvents_};
            if (dispatchEvents_) touches.pushBack(touch);
            continue;
        }
        if (active == activeTouches_.end()) {
            log(kLogDebug, "TouchDispatcher", "touch %d is not down; event ignored", input.id);
            continue;
        }
        Touch* touch = active->second.touch.get();
        // Touches that were never offered are moved as well, but go no further than this.
        touch->moveTo(input.view, input.location);
        if (active->second.offered) touches.pushBack(touch);
        // Erased after the touch has joined the local list, and before any callback runs: a
        // delegate handling the end already finds the touch gone from getActiveTouchCount().
        if (phase == TouchPhase::kEnded || phase == TouchPhase::kCancelled) activeTouches_.erase(active);
    }
    if (!touches.empty()) dispatch(phase, touches.data());
}

// Each touch passes through the targeted handlers by itself, while the standard handlers get the
// remaining touches together in one call. If touches 1 and 2 begin and a swallowing handler claims
// 1, the standard handlers receive only 2.
void TouchDispatcher::dispatch(TouchPhase phase, const std::vector<Touch*>& touches) {
    ++dispatchDepth_;
    std::vector<Touch*> unswallowed;
    for (Touch* touch : touches) {
        const int id = touch->getId();
        bool swallowed = false;
        if (phase == TouchPhase::kBegan) {
            // Additions wait in pendingAdds_, so the list does not change under the loop.
            for (size_t i = 0; i < targeted_.size() && !swallowed; ++i) {
                Handler* handler = targeted_[i].get();
                if (handler->removed) continue;
                bool claimed = handler->delegate->onTouchBegan(touch);
                // The delegate may have removed itself inside the callback; its claim then does
                // not count, and the next handlers are still offered the touch.
                if (claimed && !handler->removed) {
                    handler->claimed.push_back(id);
                    swallowed = handler->swallows;
                }
            }
        } else {
            // Unlike a begin, this loop does not stop at a swallowing handler: a touch can have
            // several claimers, and each must get its moves and its end.
            for (size_t i = 0; i < targeted_.size(); ++i) {
                Handler* handler = targeted_[i].get();
                auto claim = std::find(handler->claimed.begin(), handler->claimed.end(), id);
                if (handler->removed || claim == handler->claimed.end()) continue;
                // The claim is dropped before the callback, because the callback may change the
                // claimed list, for example through forgetTouches, and leave the iterator invalid.
                if (phase == TouchPhase::kEnded || phase == TouchPhase::kCancelled)
                    handler->claimed.erase(claim);
                swallowed = swallowed || handler->swallows;
                switch (phase) {
                    case TouchPhase::kMoved:
                        handler->delegate->onTouchMoved(touch);
                        break;
                    case TouchPhase::kEnded:
                        handler->delegate->onTouchEnded(touch);
                        break;
                    case TouchPhase::kCancelled:
                        handler->delegate->onTouchCancelled(touch);
                        break;
                    case TouchPhase::kBegan:
                        break;
                }
            }
        }
        if (!swallowed) unswallowed.push_back(touch);
    }

    // When every touch was swallowed, standard handlers are not called at all, so they never see
    // an empty list from here.
    if (!unswallowed.empty()) {
        for (size_t i = 0; i < standard_.size(); ++i) {
            Handler* handler = standard_[i].get();
            if (handler->removed) continue;
            switch (phase) {
                case TouchPhase::kBegan:
                    handler->delegate->onTouchesBegan(unswallowed);
                    break;
                case TouchPhase::kMoved:
                    handler->delegate->onTouchesMoved(unswallowed);
                    break;
                case TouchPhase::kEnded:
                    handler->delegate->onTouchesEnded(unswallowed);
                    break;
                case TouchPhase::kCancelled:
                    handler->delegate->onTouchesCancelled(unswallowed);
                    break;
            }
        }
    }
    // Only the outermost dispatch applies the changes. If a nested one did, it could destroy a
    // handler that an outer loop is still using.
    if (--dispatchDepth_ == 0) applyPendingChanges();
}

bool TouchDispatcher::offeredBefore(const std::unique_ptr<Handler>& a, const std::unique_ptr<Handler>& b) {
    // Sequence numbers are unique, so two different handlers never tie and the order is fully
    // determined.
    if (a->priority != b->priority) return a->priority < b->priority;
    return a->sequence < b->sequence;
}

}  // namespace stage
