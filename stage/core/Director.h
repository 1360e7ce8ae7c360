// The process-wide director: it owns the scheduler, the action manager
// (ticked as a system-priority update of the scheduler), the touch and keypad
// dispatchers and the GL view, runs the current scene, and drives one frame
// per mainLoop() call: frame delta from stage::Clock, scheduler tick, pending
// scene switch, drawing through the attached renderer, autorelease drain.
//
// Global state: the director is created on first use and lives until the
// process ends (never destroyed, so nodes released late still find their
// scheduler). reset() returns it to a clean state (no scene, nothing
// scheduled, no actions, dispatchers empty, a new GL view, default interval,
// not paused, animating, frame count 0) for tests and engine restarts.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"

namespace stage {

class ActionManager;
class GLView;
class KeypadDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;

class Director {
public:
    /// Frame deltas above this (a stall, a debugger stop, a long background
    /// stay) are taken as one animation interval instead, so that nothing
    /// jumps ahead; negative deltas (the clock moved back) are taken as 0.
    static constexpr float kMaxFrameDelta = 0.25f;

    static Director* getInstance();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    /// Back to a clean state (see the header comment), with a new GL view of
    /// this frame size whose design resolution equals the frame. Drains the
    /// autorelease pool.
    void reset(const Size& frameSizeInPixels);

    // Scenes. The director retains the running scene and the pending one.
    /// Makes `scene` the running scene at once (onEnter and
    /// onEnterTransitionDidFinish). Only when no scene runs; otherwise it
    /// behaves as replaceScene.
    void runWithScene(Scene* scene);
    /// Switches to `scene` in the next mainLoop, after that frame's scheduler
    /// tick: the old scene gets onExitTransitionDidStart, onExit and clean-up,
    /// the new one onEnter and onEnterTransitionDidFinish. A transition scene
    /// takes over the outgoing scene and hands over to its incoming one itself.
    /// A second call before the switch wins over the first.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }

    // Frame loop.
    /// Runs one frame (see the header comment). Does nothing while the
    /// animation is stopped; performs a requested end() first.
    void mainLoop();
    /// The frame interval the host should pace mainLoop() with, in seconds (1/60 by default).
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    /// While paused the scheduler does not tick (no timers, updates or
    /// actions); scene switches, drawing and the autorelease drain go on, and
    /// touches are still dispatched. The time spent paused is not added to
    /// the frame delta after resume.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    /// While stopped, mainLoop() does nothing; the first frame after a start has delta 0.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    /// Requests the end: the next mainLoop() removes the running scene (with
    /// clean-up), drops the pending one, unschedules everything, empties the
    /// dispatchers and stops the animation.
    void end();
    /// True once a requested end has been carried out (until reset()).
    bool hasEnded() const { return ended_; }
    /// Frames run since the last reset.
    uint64_t getTotalFrames() const { return totalFrames_; }
    /// The delta of the last frame in seconds (0 while paused).
    float getDeltaTime() const { return deltaTime_; }

    /// The renderer to draw with; not owned (the host keeps it alive while
    /// attached). It also becomes Renderer::getCurrent(). Each frame it gets
    /// the GL view's geometry before beginFrame. Null: nothing is drawn.
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return renderer_; }

    // View. The GL view is retained.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return glView_; }
    /// The design size in points (zero without a view).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;
    Size getFrameSize() const;
    float getScaleX() const;
    float getScaleY() const;
    Rect getViewPortRect() const;
    /// A frame position in pixels from the top-left to points, y up (identity without a view).
    Point convertToGL(const Point& pixelFromTopLeft) const;

    // Owned subsystems (they live as long as the director).
    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return keypadDispatcher_.get(); }

private:
    Director();
    ~Director();
    void calculateDeltaTime();
    void setNextScene();
    void removeRunningScene();
    void purge();
    /// Removes the running scene and empties the scheduler, the action
    /// manager (keeping its own update) and both dispatchers.
    void clearSceneAndHandlers();
    void registerActionManager();

    Scheduler* scheduler_ = nullptr;          // retained
    ActionManager* actionManager_ = nullptr;  // retained
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<KeypadDispatcher> keypadDispatcher_;
    GLView* glView_ = nullptr;      // retained
    Renderer* renderer_ = nullptr;  // not owned

    Scene* runningScene_ = nullptr;  // retained
    Scene* nextScene_ = nullptr;     // retained

    double animationInterval_ = 1.0 / 60;
    bool paused_ = false;
    bool animating_ = true;
    bool endRequested_ = false;
    bool ended_ = false;
    bool nextDeltaTimeZero_ = true;
    int64_t lastTimeMicros_ = 0;
    float deltaTime_ = 0;
    uint64_t totalFrames_ = 0;
};

}  // namespace stage
