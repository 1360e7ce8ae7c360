// RVLayerPList: an RVLayer described by a property-list file: its attributes,
// named sub-sprites as its children and named rectangles (RVNodePList).
// Factories return autoreleased layers; the sub-sprites are owned through the
// scene graph. Main (GL) thread only.
#pragma once

#include <string>

#include "framework/loading/RVNodePList.h"
#include "framework/nodes/RVLayer.h"

class RVLayerPList : public RVLayer, public RVNodePList {
public:
    /// A layer read from `file` (with `lazy`, pictures load later through
    /// loadVisibleSpriteTexture). A file that cannot be read gives an empty
    /// layer (logged); null only when the layer cannot be initialised.
    static RVLayerPList* create(const std::string& file, bool lazy);
    ~RVLayerPList() override;

    stage::Node* getNodeInstance() override { return this; }

    // Operation added by the layer (after RVLayer's).
    /// Reads the description: all children go first; then the layer's
    /// attributes, the sub-sprites and the rectangles.
    virtual bool initFromPListFile(const std::string& file, bool lazy);

protected:
    RVLayerPList() = default;
};
