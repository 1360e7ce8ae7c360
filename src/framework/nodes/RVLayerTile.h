// RVLayerTile: a framework layer covered by a grid of copies of one picture,
// drawn in a single batch. The grid grows right and down from the layer's
// origin, which is the top-left corner of the first tile. The batch and the
// tiles are children (owned through the scene graph). Factories return
// autoreleased layers. Main (GL) thread only.
#pragma once

#include "framework/nodes/RVLayer.h"

namespace stage {
class SpriteBatchNode;
}

class RVLayerTile : public RVLayer {
public:
    /// `columns` x `rows` tiles of `file` (borrowed until the call returns),
    /// each scaled by `scale`; null when the picture does not load or the
    /// grid is empty (logged).
    static RVLayerTile* create(const char* file, float scale, int columns, int rows);

    /// The size of one tile after scaling.
    float getOneTileWidth() const { return tileWidth; }
    float getOneTileHeight() const { return tileHeight; }
    /// The size of the whole grid.
    float getTileWidth() const { return static_cast<float>(columns) * tileWidth; }
    float getTileHeight() const { return static_cast<float>(rows) * tileHeight; }
    int getColumns() const { return columns; }
    int getRows() const { return rows; }
    /// The batch drawing the tiles (a child).
    stage::SpriteBatchNode* getBatch() const { return batch; }

protected:
    RVLayerTile() = default;
    bool initTile(const char* file, float scale, int columns, int rows);

    float tileWidth = 0;
    float tileHeight = 0;
    const char* tileFileName = nullptr;  // borrowed: valid during initialisation only
    float tileScale = 1;
    int columns = 0;
    int rows = 0;
    stage::SpriteBatchNode* batch = nullptr;  // a child
};
