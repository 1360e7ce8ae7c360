// The widget kinds the JSON layout loader makes through the module that
// owns them (the scroll, list and page views belong to the widgets): the
// module registers, once at start-up, how to make its node for a kind and
// how to finish it, and the loader asks here, so the loader depends on no
// widget. A kind nobody registered is skipped by the loader (logged).
// Registering a kind again replaces it. Main thread only.
#pragma once

#include "framework/loading/RVLayerJson.h"

namespace kp {
struct Json;
}
namespace stage {
class Node;
}

struct RVLayoutKind {
    /// Makes the node, autoreleased (null: the widget is skipped); the
    /// arguments are those of RVLayerJson::createJsonNodeByType.
    stage::Node* (*create)(JsonNodeType type, const char* file, const char* atlasFile,
                           bool horizontal) = nullptr;
    /// Reads the kind's own options, after the loader set the node's size (may be null).
    void (*readOptions)(stage::Node* node, JsonNodeType type, kp::Json* options) = nullptr;
    /// Finishes the node once its children are added (may be null).
    void (*adoptChildren)(stage::Node* node, kp::Json* options) = nullptr;
};

namespace RVLayoutKinds {

void add(JsonNodeType type, const RVLayoutKind& kind);
/// The registered kind, or null.
const RVLayoutKind* find(JsonNodeType type);

}  // namespace RVLayoutKinds
