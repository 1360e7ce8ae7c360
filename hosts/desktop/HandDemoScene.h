// The nail design demo of the desktop host (`varnelle --demo hand`): one
// hand of the game's model layer on the real content, with a row of items
// along the bottom (polish, gradient and glitter pens, a nail wrap, gems and
// dots), and buttons to step back, apply the nail to all nails and return to
// the hand. Tap a nail to open it. It runs without the design scene, which
// is built elsewhere. Main thread only.
#pragma once

#include "model/ModelLayerDelegate.h"
#include "stage/core/Scene.h"

class ModelLayer;
class RVSprite;

namespace varnelle::desktop {

class HandDemoScene : public stage::Scene, public ModelLayerDelegate {
public:
    static HandDemoScene* create();

    void modelLayerEndSwitchItem(ModelLayer* layer, const char* category) override;
    void modelLayerTurnedToPage(_PageType page) override;
    void changePopImage(RVSprite* sprite) override;

private:
    HandDemoScene() = default;
    bool init() override;
    void addButton(stage::Node* parent, const char* picture, const stage::Point& position, float size,
                   void (HandDemoScene::*handler)(stage::Node*, void*), int tag);
    void onItem(stage::Node* node, void* data);
    void onUndo(stage::Node* node, void* data);
    void onApply(stage::Node* node, void* data);
    void onHand(stage::Node* node, void* data);

    ModelLayer* hand_ = nullptr;    // owned through the scene graph
    stage::Node* items_ = nullptr;  // owned through the scene graph: the item row, shown on the finger page
};

}  // namespace varnelle::desktop
