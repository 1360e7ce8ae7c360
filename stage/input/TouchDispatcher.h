// Delivers touches to delegates. Targeted (single-touch) handlers are offered
// each new touch in ascending priority (equal priorities: the one registered
// earlier first); a handler that answers true claims the touch and receives
// its moves and its end; a swallowing claimer hides the touch from every
// handler after it and from the standard handlers. Standard (all-touches)
// handlers, also in ascending priority, receive the touches of each event
// that no swallowing handler holds.
//
// Changes during a dispatch (from inside a callback) take effect after it:
// an added handler is not offered the current touches, a priority change
// reorders after the dispatch, and a removed handler receives nothing more,
// not even later in the same dispatch. Delegates are not retained: an owner
// removes its delegate before the delegate dies. The director owns the
// dispatcher. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "stage/base/Geometry.h"
#include "stage/base/RefPtr.h"

namespace stage {

class Touch;
class TouchDelegate;

enum class TouchPhase { kBegan, kMoved, kEnded, kCancelled };

/// One finger of an injected event, in points (y up).
struct TouchPoint {
    int id = 0;
    Point location;
};

class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    /// Registers a single-touch handler. A delegate may be registered once
    /// of each kind (a node taking single touches and pinches is both); a
    /// second registration of the same kind is ignored (logged).
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    /// Registers an all-touches handler.
    void addStandardDelegate(TouchDelegate* delegate, int priority);
    /// Unregisters both kinds; unknown delegates are ignored.
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    /// Changes the priority of a registered delegate, both kinds (lower is
    /// offered first). Among equal priorities it keeps its place by
    /// registration. Unknown delegates are ignored (logged).
    void setPriority(int priority, TouchDelegate* delegate);
    /// True when the delegate is registered (or will be after the current dispatch).
    bool hasDelegate(const TouchDelegate* delegate) const;
    /// The delegate's priority (its targeted one when it has both), or 0 for an unknown delegate.
    int getPriority(const TouchDelegate* delegate) const;

    /// While off, a new touch is offered to nobody, and its later events go
    /// nowhere either; touches that began while it was on keep reaching their
    /// handlers until they end, so nothing is left half-pressed. Transitions
    /// switch it off.
    void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }
    bool isDispatchEvents() const { return dispatchEvents_; }

    // Host entry points: ids and frame pixels from the top-left corner,
    // converted to points through the director's GL view. A begin for an id
    // that is already down cancels the earlier touch first; moves and ends of
    // unknown ids are ignored (logged).
    void handleTouchesBegan(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesMoved(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesEnded(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesCancelled(int count, const int ids[], const float xs[], const float ys[]);

    /// The same path with locations in points (y up), for tests and scripts.
    void injectTouches(TouchPhase phase, const std::vector<TouchPoint>& touches);
    void injectTouch(TouchPhase phase, int id, const Point& location);

    /// The touches currently down.
    size_t getActiveTouchCount() const { return activeTouches_.size(); }
    /// Forgets every active touch without telling anyone (engine reset).
    void forgetTouches();

private:
    struct Handler {
        TouchDelegate* delegate = nullptr;  // not retained
        int priority = 0;
        bool swallows = false;
        bool targeted = false;
        bool removed = false;
        uint64_t sequence = 0;     // registration order
        std::vector<int> claimed;  // ids of the touches it holds
    };
    struct Input {
        int id;
        Point view;
        Point location;
    };

    static bool offeredBefore(const std::unique_ptr<Handler>& a, const std::unique_ptr<Handler>& b);
    void addHandler(TouchDelegate* delegate, int priority, bool swallows, bool targeted);
    Handler* findHandler(const TouchDelegate* delegate, bool targeted) const;
    void insertSorted(std::unique_ptr<Handler> handler);
    void handle(TouchPhase phase, const std::vector<Input>& inputs);
    void dispatch(TouchPhase phase, const std::vector<Touch*>& touches);
    void applyPendingChanges();
    void handlePixels(TouchPhase phase, int count, const int ids[], const float xs[], const float ys[]);

    std::vector<std::unique_ptr<Handler>> targeted_;  // sorted by (priority, sequence)
    std::vector<std::unique_ptr<Handler>> standard_;  // sorted by (priority, sequence)
    std::vector<std::unique_ptr<Handler>> pendingAdds_;
    std::vector<std::pair<TouchDelegate*, int>> pendingPriorities_;
    struct ActiveTouch {
        RefPtr<Touch> touch;
        bool offered = true;  // false: began while dispatching was off
    };
    std::map<int, ActiveTouch> activeTouches_;
    uint64_t nextSequence_ = 0;
    int dispatchDepth_ = 0;
    bool dispatchEvents_ = true;
};

}  // namespace stage
