// RVWheelItem: one spoke of a wheel selector: the spoke layer the wheel turns
// into place and the interactive node inside it that is tapped and slid
// outwards when selected. Both nodes are retained; the content normally lies
// inside the layer. Main (GL) thread only.
#pragma once

#include "framework/nodes/RVLayer.h"
#include "stage/base/Ref.h"
#include "stage/base/RefPtr.h"

class RVWheelItem : public stage::Ref {
public:
    /// Null when either is null.
    static RVWheelItem* create(RVLayer* layer, RVBase* content);

    RVLayer* getLayer() const { return layer.get(); }
    RVBase* getContent() const { return content; }

private:
    RVWheelItem() = default;
    bool init(RVLayer* spoke, RVBase* node);

    stage::RefPtr<RVLayer> layer;
    RVBase* content = nullptr;               // kept alive by contentNode
    stage::RefPtr<stage::Node> contentNode;  // the content's node, retained
};
