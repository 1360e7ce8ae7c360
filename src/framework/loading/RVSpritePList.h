// RVSpritePList: an RVSprite described by a property-list file: its own
// picture and attributes, named sub-sprites as its children and named
// rectangles (RVNodePList). Factories return autoreleased sprites; the
// sub-sprites are owned through the scene graph. Main (GL) thread only.
#pragma once

#include <string>

#include "framework/loading/RVNodePList.h"
#include "framework/nodes/RVSprite.h"

class RVSpritePList : public RVSprite, public RVNodePList {
public:
    /// A sprite read from `file` (with `lazy`, pictures load later through
    /// loadVisibleSpriteTexture). A file that cannot be read gives a
    /// placeholder sprite without sub-sprites (logged); null only when the
    /// sprite cannot be initialised.
    static RVSpritePList* create(const std::string& file, bool lazy);
    ~RVSpritePList() override;

    stage::Node* getNodeInstance() override { return this; }
    /// Loads the sprite's own texture, then the visible sub-sprites'.
    void loadVisibleSpriteTexture(bool async) override;

    // Operation added by the sprite (after RVSprite's).
    /// Reads the description: earlier sub-sprites, their names and the menu go
    /// first; then the sprite itself, the sub-sprites and the rectangles.
    virtual bool initFromPListFile(const std::string& file, bool lazy);

protected:
    RVSpritePList() = default;
};
