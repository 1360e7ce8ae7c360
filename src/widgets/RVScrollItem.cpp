/*
 * Builds the entries of a scroll strip and keeps each entry's content node alive. The folder
 * factories list files and the array factories copy their names into a vector; both end in
 * itemsSpriteWithFileVector, which makes one sprite item per file that loads. The layer variants
 * then pass the result through itemsSpriteToLayer, which swaps each sprite for a layer holding it.
 * Ownership of content goes through setContent and the destructor, which keep one retain on the
 * current node.
 */
#include "widgets/RVScrollItem.h"

#include "framework/nodes/RVBase.h"
#include "framework/nodes/RVLayer.h"
#include "framework/nodes/RVSprite.h"
#include "framework/utils/RVUtils.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/core/Node.h"

using stage::Node;
using stage::Vector;

RVScrollItem* RVScrollItem::create(RVBase* content, float width, float height) {
    // Checked before the allocation, so an item returned from here has content; setContent then
    // takes the retain that the destructor gives back.
    if (!content) return nullptr;
    auto* item = new RVScrollItem();
    item->setContent(content);
    item->width = width;
    item->height = height;
    return stage::makeAutoreleased(item);
}

RVScrollItem::~RVScrollItem() {
    if (content) content->nodeInstance()->release();
}

Node* RVScrollItem::getContentNode() const { return content ? content->nodeInstance() : nullptr; }

void RVScrollItem::setContent(RVBase* newContent) {
    if (!newContent) return;
    // The new node is retained before the old one is released: when both are the same node, the
    // reverse order could destroy it in between.
    newContent->nodeInstance()->retain();
    if (content) content->nodeInstance()->release();
    content = newContent;
}

Vector<RVScrollItem*> RVScrollItem::itemsWithRVBaseArray(const Vector<Node*>& nodes, float width,
                                                         float height) {
    Vector<RVScrollItem*> result;
    for (Node* node : nodes) {
        RVBase* base = RVBase::convertToRVBase(node);
        if (!base) {
            stage::log(stage::kLogDebug, "RVScrollItem", "%s: %s", "itemsWithRVBaseArray",
                       "not a framework node");
            continue;
        }
        result.pushBack(create(base, width, height));
    }
    return result;
}

Vector<RVScrollItem*> RVScrollItem::itemsSpriteWithFileVector(const std::vector<std::string>& files,
                                                              bool withoutLoad, float x, float y, float scale,
                                                              float width, float height) {
    Vector<RVScrollItem*> result;
    for (size_t i = 0; i < files.size(); ++i) {
        RVSprite* sprite =
            withoutLoad ? RVSprite::spriteWithoutLoad(files[i].c_str()) : RVSprite::create(files[i]);
        if (!sprite) {
            stage::log(stage::kLogDebug, "RVScrollItem", "%s: %s", "picture does not load", files[i].c_str());
            continue;
        }
        // The tag is the index in files, not in the result: if the second of three files fails,
        // the two items carry tags 0 and 2.
        sprite->setTag(static_cast<int>(i));
        sprite->setPosition(x, y);
        sprite->setScale(scale);
        result.pushBack(create(sprite, width, height));
    }
    return result;
}

Vector<RVScrollItem*> RVScrollItem::itemsSpriteWithFileArray(const char* const* files, int n,
                                                             bool withoutLoad, float x, float y, float scale,
                                                             float width, float height) {
    std::vector<std::string> list;
    // A null array gives an empty list, and a null entry becomes an empty name instead of being
    // dropped, so the later files keep their index and therefore their tag.
    for (int i = 0; files && i < n; ++i) list.emplace_back(files[i] ? files[i] : "");
    return itemsSpriteWithFileVector(list, withoutLoad, x, y, scale, width, height);
}

void RVScrollItem::itemsSpriteToLayer(Vector<RVScrollItem*>& items, float x, float y) {
    for (RVScrollItem* item : items) {
        auto* sprite = dynamic_cast<RVSprite*>(item->getContentNode());
        // Also skips an item that has no content node, because the cast of null is null.
        if (!sprite) continue;
        RVLayer* layer = RVLayer::create();
        layer->setPosition(0, 0);
        // The item's own retain keeps the sprite alive between leaving its old parent and joining
        // the layer. setContent drops that retain, so it has to come last.
        sprite->removeFromParent();
        sprite->setPosition(x, y);
        layer->addChild(sprite);
        item->setContent(layer);
    }
}

Vector<RVScrollItem*> RVScrollItem::itemsLayerWithFileVector(const std::vector<std::string>& files,
                                                             bool withoutLoad, float x, float y, float scale,
                                                             float width, float height) {
    Vector<RVScrollItem*> result = itemsSpriteWithFileVector(files, withoutLoad, x, y, scale, width, height);
    // The sprites were already placed at (x, y); the wrapping step sets the same position again,
    // now measured inside the new layer.
    itemsSpriteToLayer(result, x, y);
    return result;
}

Vector<RVScrollItem*> RVScrollItem::itemsLayerWithFileArray(const char* const* files, int n, bool withoutLoad,
                                                            float x, float y, float scale, float width,
                                                            float height) {
    Vector<RVScrollItem*> result =
        itemsSpriteWithFileArray(files, n, withoutLoad, x, y, scale, width, height);
    itemsSpriteToLayer(result, x, y);
    return result;
}

Vector<RVScrollItem*> RVScrollItem::itemsSpriteWithFolder(const std::string& folder, bool withoutLoad,
                                                          float x, float y, float scale, float width,
                                                          float height) {
    std::vector<std::string> files;
    RVUtils::getFolderFiles(folder, files, ".png", 1);
    return itemsSpriteWithFileVector(files, withoutLoad, x, y, scale, width, height);
}

Vector<RVScrollItem*> RVScrollItem::itemsLayerWithFolder(const std::string& folder, bool withoutLoad, float x,
                                                         float y, float scale, float width, float height) {
    std::vector<std::string> files;
    RVUtils::getFolderFiles(folder, files, ".png", 1);
    return itemsLayerWithFileVector(files, withoutLoad, x, y, scale, width, height);
}
