// The scroll layers' part of the JSON layout loader: scroll, list and page
// views become horizontal or vertical scroll layers (paged for page views)
// that take the widget's children as their items, and the loader's typed
// lookup of a scroll layer.
#include "framework/loading/Json.h"
#include "framework/loading/RVLayoutKinds.h"
#include "widgets/RVHScrollLayer.h"
#include "widgets/RVVScrollLayer.h"

namespace {

stage::Node* createScrollLayer(JsonNodeType, const char*, const char*, bool horizontal) {
    if (horizontal) return RVHScrollLayer::create();
    return RVVScrollLayer::create();
}

void readScrollOptions(stage::Node* node, JsonNodeType type, kp::Json*) {
    if (auto* scroll = dynamic_cast<RVScrollLayer*>(node)) scroll->setPaged(type == kJsonNodeTypePageView);
}

void adoptScrollItems(stage::Node* node, kp::Json* options) {
    if (auto* scroll = dynamic_cast<RVScrollLayer*>(node))
        scroll->initWithSubNodes(kp::Json_getBool(options, "editorClipAble", false));
}

}  // namespace

void RVScrollLayer::registerLayoutKinds() {
    RVLayoutKind kind;
    kind.create = createScrollLayer;
    kind.readOptions = readScrollOptions;
    kind.adoptChildren = adoptScrollItems;
    for (JsonNodeType type : {kJsonNodeTypeScrollView, kJsonNodeTypeListView, kJsonNodeTypePageView})
        RVLayoutKinds::add(type, kind);
}

RVScrollLayer* RVLayerJson::getSubScrollLayerByKey(const char* name) const {
    return dynamic_cast<RVScrollLayer*>(getSubNodeByKey(name));
}
