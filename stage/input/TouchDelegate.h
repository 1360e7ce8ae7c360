// What the touch dispatcher calls. One interface holds both kinds of
// callbacks: a delegate registered as targeted (single-touch) gets the
// onTouch* callbacks one touch at a time and claims a new touch by answering
// true from onTouchBegan; a delegate registered as standard (all-touches)
// gets the onTouches* callbacks with every touch of an event that no
// swallowing handler took. Unused callbacks do nothing. The dispatcher does
// not retain delegates: a delegate removes itself before it dies.
// Main thread only.
#pragma once

#include <vector>

namespace stage {

class Touch;

class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;

    // Targeted. The touch is valid during the call; retain it to keep it.
    /// True claims the touch: its moves and end then come to this delegate.
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

    // Standard: the touches of one event, in the order the host sent them.
    virtual void onTouchesBegan(const std::vector<Touch*>& touches);
    virtual void onTouchesMoved(const std::vector<Touch*>& touches);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches);
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches);
};

}  // namespace stage
