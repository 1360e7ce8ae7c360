// The painting demo of the desktop host (`varnelle --demo canvas`): a white
// canvas to paint on with the polish pen in six sizes, a palette of polish
// colours, a step-back button and a clear button. It runs on the library's
// real canvas, pens and buttons, without the rest of the game. Everything is
// laid out inside the visible part of the design area, so it fits a tablet
// and a phone alike; every control takes touches on at least 88 x 88 design
// units, and a ring marks the chosen pen and colour. Nodes are owned through
// the scene graph. Main thread only.
#pragma once

#include <vector>

#include "stage/base/Geometry.h"
#include "stage/core/Scene.h"

class RVCanvas;
class RVPen;
class RVSprite;

namespace varnelle::desktop {

class CanvasDemoScene : public stage::Scene {
public:
    /// The smallest side of a control's touch area, in design units.
    static constexpr float kMinTouchSide = 88;
    enum Tag { kPenTag = 100, kColourTag = 200, kUndoTag = 300, kClearTag = 301 };

    static CanvasDemoScene* create();

    /// The controls: pens, colours, step back and clear (in that order).
    const std::vector<RVSprite*>& getControls() const { return controls_; }
    /// The world rectangle a control takes touches in.
    static stage::Rect touchAreaOf(const RVSprite* control);
    int getChosenPen() const { return chosenPen_; }
    int getChosenColour() const { return chosenColour_; }
    /// The rings that mark the chosen pen and colour (owned through the scene).
    stage::Node* getPenMark() const { return penMark_; }
    stage::Node* getColourMark() const { return colourMark_; }
    RVCanvas* getCanvas() const { return canvas_; }

private:
    CanvasDemoScene() = default;
    bool init() override;
    void onPenSize(stage::Node* node, void* data);
    void onColour(stage::Node* node, void* data);
    void onUndo(stage::Node* node, void* data);
    void onClear(stage::Node* node, void* data);
    RVSprite* addButton(const char* picture, const stage::Point& position, float scale,
                        void (CanvasDemoScene::*handler)(stage::Node*, void*), int tag,
                        const stage::Color3B& tint);
    void choosePen(int index);
    void chooseColour(int index);

    RVCanvas* canvas_ = nullptr;  // owned through the scene graph
    RVPen* pen_ = nullptr;        // owned by the canvas
    std::vector<RVSprite*> controls_;
    stage::Node* penMark_ = nullptr;
    stage::Node* colourMark_ = nullptr;
    int chosenPen_ = 0;
    int chosenColour_ = 0;
};

}  // namespace varnelle::desktop
