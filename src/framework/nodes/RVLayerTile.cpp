#include "framework/nodes/RVLayerTile.h"

#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/nodes/Sprite.h"
#include "stage/nodes/SpriteBatchNode.h"

namespace {
const char* const kTag = "RVLayerTile";
}

RVLayerTile* RVLayerTile::create(const char* file, float scale, int columns, int rows) {
    return stage::makeAutoreleased(new RVLayerTile(), &RVLayerTile::initTile, file, scale, columns, rows);
}

bool RVLayerTile::initTile(const char* file, float scale, int columnCount, int rowCount) {
    if (!RVLayer::init()) return false;
    tileFileName = file;
    tileScale = scale;
    columns = columnCount;
    rows = rowCount;
    if (!file || columns < 1 || rows < 1) {
        stage::log(stage::kLogWarn, kTag, "no tiles: file %s, %d x %d", file ? file : "(null)", columns,
                   rows);
        return false;
    }
    batch = stage::SpriteBatchNode::create(file, stage::SpriteBatchNode::kDefaultCapacity);
    if (!batch) {
        stage::log(stage::kLogWarn, kTag, "the tile picture %s does not load", file);
        return false;
    }
    addChild(batch);

    auto addTile = [this](float x, float y) {
        stage::Sprite* tile = stage::Sprite::createWithTexture(batch->getTexture());
        tile->setAnchorPoint(stage::Point(0, 1));
        tile->setScale(tileScale);
        tile->setPosition(x, y);
        batch->addChild(tile);
        return tile;
    };
    const stage::Rect first = addTile(0, 0)->getBoundingBox();
    tileWidth = first.size.width;
    tileHeight = first.size.height;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (r == 0 && c == 0) continue;
            addTile(static_cast<float>(c) * tileWidth, -static_cast<float>(r) * tileHeight);
        }
    }
    tileFileName = nullptr;  // the caller's text is not kept
    return true;
}
