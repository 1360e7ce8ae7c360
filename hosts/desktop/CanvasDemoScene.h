// The painting demo of the desktop host (`varnelle --demo canvas`): a white
// canvas to paint on with the polish pen in six sizes, a palette of polish
// colours, a step-back button and a clear button. It runs on the library's
// real canvas, pens and buttons, without the rest of the game. Main thread
// only.
#pragma once

#include "stage/core/Scene.h"

class RVCanvas;
class RVPen;

namespace varnelle::desktop {

class CanvasDemoScene : public stage::Scene {
public:
    static CanvasDemoScene* create();

private:
    CanvasDemoScene() = default;
    bool init() override;
    void onPenSize(stage::Node* node, void* data);
    void onColour(stage::Node* node, void* data);
    void onUndo(stage::Node* node, void* data);
    void onClear(stage::Node* node, void* data);
    void addButton(const char* picture, const stage::Point& position, float scale,
                   void (CanvasDemoScene::*handler)(stage::Node*, void*), int tag,
                   const stage::Color3B& tint);

    RVCanvas* canvas_ = nullptr;  // owned through the scene graph
    RVPen* pen_ = nullptr;        // owned by the canvas
};

}  // namespace varnelle::desktop
