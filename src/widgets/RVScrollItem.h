// RVScrollItem: one entry of a scroll layer's strip, a framework node and the
// extent it occupies along the strip (spacing excluded). The item retains its
// content node; the scroll layer adds the node as its child. The file and
// folder factories build RVSprite items (optionally wrapped in RVLayers).
// Main (GL) thread only.
#pragma once

#include <string>
#include <vector>

#include "stage/base/Ref.h"
#include "stage/base/Vector.h"

class RVBase;
namespace stage {
class Node;
}

class RVScrollItem : public stage::Ref {
public:
    /// Null when `content` is null.
    static RVScrollItem* create(RVBase* content, float width, float height);
    static RVScrollItem* itemWithRVBase(RVBase* content, float width, float height) {
        return create(content, width, height);
    }
    /// One item per framework node of `nodes` (others are skipped and logged), each w x h.
    static stage::Vector<RVScrollItem*> itemsWithRVBaseArray(const stage::Vector<stage::Node*>& nodes,
                                                             float width, float height);
    /// An RVSprite per file (not loaded when `withoutLoad`), tagged with its
    /// index, placed at (x, y) and scaled; each item is w x h. Files that do
    /// not load are skipped and logged.
    static stage::Vector<RVScrollItem*> itemsSpriteWithFileArray(const char* const* files, int n,
                                                                 bool withoutLoad, float x, float y,
                                                                 float scale, float width, float height);
    static stage::Vector<RVScrollItem*> itemsSpriteWithFileVector(const std::vector<std::string>& files,
                                                                  bool withoutLoad, float x, float y,
                                                                  float scale, float width, float height);
    /// Moves each item's sprite to (x, y) inside a new RVLayer at (0, 0), which
    /// becomes the item's content. Items whose content is not a sprite stay as they are.
    static void itemsSpriteToLayer(stage::Vector<RVScrollItem*>& items, float x, float y);
    /// Sprites as above, each wrapped in a layer with the sprite at (x, y).
    static stage::Vector<RVScrollItem*> itemsLayerWithFileArray(const char* const* files, int n,
                                                                bool withoutLoad, float x, float y,
                                                                float scale, float width, float height);
    static stage::Vector<RVScrollItem*> itemsLayerWithFileVector(const std::vector<std::string>& files,
                                                                 bool withoutLoad, float x, float y,
                                                                 float scale, float width, float height);
    /// The sorted ".png" files of `folder` (RVUtils::getFolderFiles), as sprites or layers.
    static stage::Vector<RVScrollItem*> itemsSpriteWithFolder(const std::string& folder, bool withoutLoad,
                                                              float x, float y, float scale, float width,
                                                              float height);
    static stage::Vector<RVScrollItem*> itemsLayerWithFolder(const std::string& folder, bool withoutLoad,
                                                             float x, float y, float scale, float width,
                                                             float height);

    ~RVScrollItem() override;

    RVBase* getContentRVBase() const { return content; }
    /// The content's node.
    stage::Node* getContentNode() const;
    float getWidth() const { return width; }
    float getHeight() const { return height; }
    void setWidth(float w) { width = w; }
    void setHeight(float h) { height = h; }
    /// Replaces (and retains) the content; null is refused.
    void setContent(RVBase* newContent);

private:
    RVScrollItem() = default;

    RVBase* content = nullptr;  // its node is retained
    float width = 0;
    float height = 0;
};
