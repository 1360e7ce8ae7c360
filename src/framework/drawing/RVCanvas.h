// RVCanvas: a finger-painting surface. A layer that holds its picture in a
// render texture, takes single touches straight from the touch dispatcher
// and turns each stroke into pen stamps, with a bounded undo history of
// whole pictures that several canvases may share, optional smoothing of a
// finished stroke, a discard mode and a tap-only mode. It reports stroke
// phases and history changes to one listener (not retained). The canvas owns
// its renders and pen through the scene graph, retains its undo array and
// owns its point lists and colour copies. Main (GL) thread only.
#pragma once

#include <vector>

#include "framework/nodes/RVHandlerTarget.h"
#include "stage/base/Color.h"
#include "stage/base/Geometry.h"
#include "stage/base/Handlers.h"
#include "stage/core/Layer.h"

namespace stage {
class Image;
class RenderTexture;
class Sprite;
class Touch;
}  // namespace stage

class RVPen;
class RVUndoImageArray;

class RVCanvas : public stage::Layer {
public:
    /// Codes of doEventUndoChanged.
    enum UndoEvent { kUndoCleared = 0, kUndoPushed = 1, kUndoUndone = 2, kUndoPushedDroppingOldest = 3 };

    /// A canvas with no picture until its size is set; also seeds the
    /// process-wide random generator.
    static RVCanvas* create();
    bool init() override;
    ~RVCanvas() override;

    /// Calls the undo-changed handler with this canvas and `code`, when set.
    virtual void doEventUndoChanged(int code);

    /// Registers with the touch dispatcher (targeted, the touch draw
    /// priority and the swallow flag); leaving the stage unregisters.
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchMoved(stage::Touch* touch) override;
    void onTouchEnded(stage::Touch* touch) override;
    /// The stroke algorithm, callable directly (the gradual colour repeats a
    /// stroke start with a held touch). True when the touch is taken.
    bool doTouchBegan(stage::Touch* touch);
    void doTouchMoved(stage::Touch* touch);
    void doTouchEnded(stage::Touch* touch);

    // ---- Set-up ----
    /// Picture size in points. The current size changes nothing; another
    /// size recreates the picture keeping what was drawn (centred). A size
    /// that cannot hold a picture is refused with a log line.
    void setCanvasSize(int width, int height);
    stage::Size getCanvasSize() const;
    /// Replaces the pen (the old one is removed with clean-up); null: no pen.
    void setPen(RVPen* pen);
    RVPen* getPen() const { return pen_; }
    void setTouchDrawEnabled(bool enabled, bool discardStroke, bool smoothStroke, bool tapOnly);
    bool isTouchDrawEnabled() const { return touchDrawEnabled_; }
    bool isDiscardStroke() const { return discardStroke_; }
    bool isSmoothStroke() const { return smoothStroke_; }
    bool isTapOnly() const { return tapOnly_; }
    /// Whether a stroke may start outside the touch rectangle.
    void setTouchDrawOutside(bool outside) { touchDrawOutside_ = outside; }
    bool isTouchDrawOutside() const { return touchDrawOutside_; }
    /// Added to every touch point (canvas space).
    void setTouchDrawOffset(const stage::Point& offset) { touchDrawOffset_ = offset; }
    const stage::Point& getTouchDrawOffset() const { return touchDrawOffset_; }
    /// Touch y becomes canvas height - y.
    void setTouchDrawFlipY(bool flip) { touchDrawFlipY_ = flip; }
    bool isTouchDrawFlipY() const { return touchDrawFlipY_; }
    /// Where strokes may start, in canvas space; a size change no longer
    /// resets it to the whole canvas.
    void setCustomizeTouchRect(const stage::Rect& rect);
    const stage::Rect& getTouchRect() const { return touchRect_; }
    /// Takes effect the next time the canvas enters the stage.
    void setTouchDrawPriority(int priority) { touchDrawPriority_ = priority; }
    int getTouchDrawPriority() const { return touchDrawPriority_; }
    /// Whether the touch registration swallows taken touches (default
    /// true); takes effect the next time the canvas enters the stage.
    void setSwallowsTouches(bool swallows) { swallowsTouches_ = swallows; }
    bool isSwallowsTouches() const { return swallowsTouches_; }

    // Handlers: node is the canvas, data the touch. A non-null target
    // replaces the one listener of all handlers.
    void setOnTouchDrawBegan(stage::Ref* target, stage::SEL_CallFuncND handler);
    void setOnTouchDrawBeganAfter(stage::Ref* target, stage::SEL_CallFuncND handler);
    void setOnTouchDrawing(stage::Ref* target, stage::SEL_CallFuncND handler);
    void setOnTouchDrawEnd(stage::Ref* target, stage::SEL_CallFuncND handler);
    void setOnUndoChanged(stage::Ref* target, stage::SEL_CallFuncNI handler);

    /// Keeps a copy of `count` colours for clearWithRandomColor; a null
    /// array (or count below 1) drops the copy.
    void setRandomCanvasColorArray(const stage::Color3B* colors, int count);
    void releaseRandomCanvasColorArray();

    // ---- Drawing by program ----
    /// Clears the picture; channels in 0..1 (premultiplied).
    void clear(float r, float g, float b, float a);
    /// A random colour of the colour array, or three uniform random
    /// channels without one; alpha 1.
    void clearWithRandomColor();
    /// Opens and closes a drawing pass on the current target: the per-pen
    /// renders of a two-pen stroke, the stroke's temp render (discard and
    /// smooth strokes), or the picture. Nothing without a pen.
    void beginDraw();
    void endDraw();
    void beginDrawWithClear(float r, float g, float b, float a);
    /// Forwarded to the pen, inside the open pass; without one, each call
    /// opens and closes its own.
    void drawPoint(const stage::Point& p);
    void drawLine(const stage::Point& p0, const stage::Point& p1);
    void drawBezier(const stage::Point& p0, const stage::Point& p1, const stage::Point& p2,
                    const stage::Point& p3);
    void drawSmoothLine(const std::vector<stage::Point>& points, float factor);
    /// Draws the sprite at `p` into the picture.
    void drawSprite(stage::Sprite* sprite, const stage::Point& p);
    /// The pen's batch mode; the collected stamps are drawn into the canvas
    /// every hundred stamps and when the batch ends.
    void beginBatch();
    void endBatch();
    /// Opens and closes the picture's render texture directly; with
    /// `keepPicture` the render texture also keeps a copy of the picture
    /// for a GL context re-creation.
    void beginRenderVisit();
    void endRenderVisit(bool keepPicture);

    stage::RenderTexture* getRender() const { return render_; }
    /// The sprite through which the picture is shown and blended.
    stage::Sprite* getCanvasSprite() const;
    /// A new image of the picture, rows top-down; the caller owns the one
    /// reference (not autoreleased). Null without a picture.
    stage::Image* getCanvasImageNew();
    const std::vector<stage::Point>& getTouchDrawPoints() const { return touchDrawPoints_; }
    const std::vector<stage::Point>& getTouchDrawSmoothPoints() const { return touchDrawSmoothPoints_; }
    bool isTouchDrawing() const { return touchDrawing_; }
    /// Draws this picture into `other`'s (cleared first), centred, and gives
    /// `other` a clone of this pen, or no pen.
    void cloneTo(RVCanvas* other);

    // ---- Undo ----
    /// Disabling releases the history and the array. Enabling with `array`
    /// keeps the history in it (retained; canvases sharing an array share
    /// the history); without one an existing history is emptied, or a new
    /// array made. The limit (most images kept) is stored in every case.
    void enableUndo(bool enable, unsigned int limit, RVUndoImageArray* array = nullptr);
    bool isEnableUndo() const { return undoImages_ != nullptr; }
    bool isUndoAble() const;
    RVUndoImageArray* getUndoArray() const { return undoImages_; }
    unsigned int getUndoLimit() const { return undoLimit_; }
    /// Restores the picture from the newest image; false when there is none
    /// (or it does not fit the picture, in which case it is dropped).
    bool undo();
    /// Empties the history; with `report`, reports event 0.
    void clearUndo(bool report);
    /// Empties the history and drops the array.
    void releaseUndoTextures();

protected:
    RVCanvas() = default;

private:
    enum class DrawTarget { kNone, kPenRenders, kTemp, kPicture };
    /// Runs a program draw inside the open pass, or inside one of its own.
    template <class Draw>
    void drawInPass(Draw draw);

    stage::Point touchPoint(stage::Touch* touch) const;
    void pushUndo();
    void beginContinuousLine();
    void endContinuousLine();
    stage::RenderTexture* makeRender() const;
    void makeTempRender();
    void dropPenRenders();

    stage::Point lastPoint_;
    int canvasWidth_ = 0;
    int canvasHeight_ = 0;
    stage::RenderTexture* render_ = nullptr;      // owned through the scene graph (z 0)
    stage::RenderTexture* tempRender_ = nullptr;  // owned through the scene graph (z 10)
    stage::RenderTexture* penRender1_ = nullptr;  // owned through the scene graph (z 98)
    stage::RenderTexture* penRender2_ = nullptr;  // owned through the scene graph (z 99)
    bool penRendersHandedOver_ = false;
    RVPen* pen_ = nullptr;  // owned through the scene graph (z 100)
    std::vector<DrawTarget> openTargets_;

    bool touchDrawing_ = false;
    bool touchDrawEnabled_ = false;
    bool discardStroke_ = false;
    bool smoothStroke_ = false;
    bool tapOnly_ = false;
    bool touchDrawOutside_ = false;
    stage::Rect touchRect_;
    bool customTouchRect_ = false;
    stage::Point touchDrawOffset_;
    bool touchDrawFlipY_ = false;
    std::vector<stage::Color3B> randomCanvasColors_;

    RVHandlerTarget listener_;  // the one target of the handlers below (not retained)
    stage::SEL_CallFuncND onBegan_ = nullptr;
    stage::SEL_CallFuncND onBeganAfter_ = nullptr;
    stage::SEL_CallFuncND onDrawing_ = nullptr;
    stage::SEL_CallFuncND onEnd_ = nullptr;
    stage::SEL_CallFuncNI onUndoChanged_ = nullptr;

    RVUndoImageArray* undoImages_ = nullptr;  // retained; may be shared
    unsigned int undoLimit_ = 0;
    std::vector<stage::Point> touchDrawPoints_;
    std::vector<stage::Point> touchDrawSmoothPoints_;
    int touchDrawPriority_ = 0;
    bool swallowsTouches_ = true;
    bool registered_ = false;
};
