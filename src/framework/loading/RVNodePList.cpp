/*
 * Turns a parsed property-list dictionary into child sprites and named rectangles, and finds them
 * again by name or index. One number ties the sub-nodes together: the position of a name in
 * subNodeKeys is also the tag of its node, so a lookup goes from name to index to tag to node.
 * Lookups search the node's own children first and then the menu's, which is why a sprite turned
 * into a menu item is still found under its name. Reading sizes the name lists first and fills
 * them by index, so a skipped entry can leave an empty name without a node.
 */
#include "framework/loading/RVNodePList.h"

#include <algorithm>

#include "framework/nodes/RVSprite.h"
#include "framework/utils/RVUtils.h"
#include "stage/base/Log.h"
#include "stage/core/Node.h"
#include "stage/menus/Menu.h"
#include "stage/menus/MenuItemImage.h"
#include "stage/nodes/Sprite.h"

using stage::Node;
using stage::Point;
using stage::Size;
using stage::ValueMap;

namespace {

constexpr const char* kTag = "RVNodePList";

/// True when the key is present with a non-empty text, which goes to `text`.
bool textOf(const ValueMap& dict, const char* key, std::string& text) {
    const stage::Value* value = dict.find(key);
    if (!value) return false;
    // An empty value still overwrites `text`, while a missing key leaves it as it was. Callers
    // that share one string between keys therefore use it only after a true result.
    text = value->asString();
    return !text.empty();
}

Point pointOf(const std::string& text) {
    Point p;
    RVUtils::parsePositionString(text, p.x, p.y);
    return p;
}

/// "index" when present and non-empty, else `fallback`.
int indexOf(const ValueMap& dict, int fallback) {
    std::string text;
    return textOf(dict, "index", text) ? dict.at("index").asInt() : fallback;
}

}  // namespace

RVNodePList::~RVNodePList() = default;

// ---------------------------------------------------------------- sub-nodes

Node* RVNodePList::getSubNodeByIndex(int i) {
    Node* self = getNodeInstance();
    if (Node* child = self->getChildByTag(i)) return child;
    return menu ? menu->getChildByTag(i) : nullptr;
}

// The cast turns both a missing node and a converted menu item into null, so after a conversion
// the name no longer leads to a sprite.
RVSprite* RVNodePList::getSubSpriteByIndex(int i) { return dynamic_cast<RVSprite*>(getSubNodeByIndex(i)); }

const char* RVNodePList::getSubKeyByIndex(int i) const {
    // A slot whose entry was skipped in reading is in range and gives an empty string, not null.
    if (i < 0 || i >= getSubNodeCount()) return nullptr;
    return subNodeKeys[static_cast<size_t>(i)].c_str();
}

int RVNodePList::getSubNodeIndexByKey(const std::string& name) const {
    auto it = std::find(subNodeKeys.begin(), subNodeKeys.end(), name);
    return it == subNodeKeys.end() ? -1 : static_cast<int>(it - subNodeKeys.begin());
}

Node* RVNodePList::getSubNodeByKey(const std::string& name) {
    int index = getSubNodeIndexByKey(name);
    // The -1 of an unknown name stops here, so it is never used as a tag in the child search.
    return index < 0 ? nullptr : getSubNodeByIndex(index);
}

RVSprite* RVNodePList::getSubSpriteByKey(const std::string& name) {
    return dynamic_cast<RVSprite*>(getSubNodeByKey(name));
}

const char* RVNodePList::getSubKeyByNode(const Node* node) const {
    // Only the tag is looked at, not the parent: a node from elsewhere with tag 2 gets the name of
    // index 2.
    return node ? getSubKeyByIndex(node->getTag()) : nullptr;
}

void RVNodePList::setSubNode(int index, Node* node) {
    if (index < 0 || index >= getSubNodeCount()) {
        stage::log(stage::kLogDebug, kTag, "setSubNode: no sub-node index %d", index);
        return;
    }
    if (Node* current = getSubNodeByIndex(index)) {
        // Setting the node that is already there changes nothing; going on would remove it with
        // cleanup, and perhaps free it, before adding it again.
        if (current == node) return;
        current->removeFromParentAndCleanup(true);
    }
    // The index is passed twice, as z-order and as the tag that lookups rely on. The new node
    // becomes a direct child even when the one it replaces was an item in the menu.
    if (node) getNodeInstance()->addChild(node, index, index);
}

void RVNodePList::setSubNode(const std::string& name, Node* node) {
    int index = getSubNodeIndexByKey(name);
    if (index < 0) {
        addSubNode(name, node);
    } else {
        // A null node empties the slot but keeps the name and its index, which
        // convertSpriteToMenuItem relies on.
        setSubNode(index, node);
    }
}

void RVNodePList::addSubNode(const std::string& name, Node* node) {
    // The count is taken before the name is appended: with three names the new one gets index 3,
    // matching its place in subNodeKeys.
    int index = getSubNodeCount();
    subNodeKeys.push_back(name);
    if (node) getNodeInstance()->addChild(node, index, index);
}

void RVNodePList::clearSubNodes() {
    // The names must be cleared last, since they give the loop its count, and the menu is dropped
    // only after the loop, since converted items are found through it. The rectangles are not
    // touched.
    for (int i = 0; i < getSubNodeCount(); ++i) {
        if (Node* node = getSubNodeByIndex(i)) node->removeFromParentAndCleanup(true);
    }
    if (menu) menu->removeFromParentAndCleanup(true);
    menu.reset();
    subNodeKeys.clear();
}

// ---------------------------------------------------------------- rectangles

const stage::Rect* RVNodePList::getRectByIndex(int i) const {
    if (i < 0 || i >= getRectsCount()) return nullptr;
    return &rects[static_cast<size_t>(i)];
}

int RVNodePList::getRectIndexByKey(const std::string& name) const {
    auto it = std::find(rectKeys.begin(), rectKeys.end(), name);
    return it == rectKeys.end() ? -1 : static_cast<int>(it - rectKeys.begin());
}

const stage::Rect* RVNodePList::getRectByKey(const std::string& name) const {
    // An unknown name gives -1, which the range check in getRectByIndex turns into null.
    return getRectByIndex(getRectIndexByKey(name));
}

const char* RVNodePList::getRectKeyByIndex(int i) const {
    if (i < 0 || i >= static_cast<int>(rectKeys.size())) return nullptr;
    return rectKeys[static_cast<size_t>(i)].c_str();
}

// ---------------------------------------------------------------- textures, touches, menu items

void RVNodePList::loadVisibleSpriteTexture(bool async) {
    for (int i = 0; i < getSubNodeCount(); ++i) {
        // Empty slots and converted menu items give null and are passed over. A hidden sprite is
        // left as it is, so it needs another call once it has been made visible.
        RVSprite* sprite = getSubSpriteByIndex(i);
        // A sub-sprite without a file stays the placeholder.
        if (sprite && sprite->isVisible() && !sprite->getSpriteFileName().empty())
            sprite->loadSpriteTexture(async);
    }
}

void RVNodePList::setSubSpriteOnClick(const std::string& name, stage::Ref* target, SEL_RVTouchHandler handler,
                                      int priority, const char* suffix, const char* extra) {
    RVSprite* sprite = getSubSpriteByKey(name);
    if (!sprite) {
        stage::log(stage::kLogDebug, kTag, "setSubSpriteOnClick: no sub-sprite %s", name.c_str());
        return;
    }
    sprite->setOnClick(target, handler);
    sprite->setSwallowTouches(true);
    sprite->setNewTouchPriority(priority);
    sprite->setSelectedSpriteSuffix(suffix, extra, false);
}

void RVNodePList::convertSpriteToMenuItem(const std::string& name, bool withSelected, bool withDisabled,
                                          stage::Ref* target, stage::SEL_MenuHandler handler, int priority) {
    RVSprite* sprite = getSubSpriteByKey(name);
    if (!sprite) {
        stage::log(stage::kLogDebug, kTag, "convertSpriteToMenuItem: no sub-sprite %s", name.c_str());
        return;
    }
    // 1. the pictures
    const std::string& normal = sprite->getSpriteFileName();
    // For example "play.png" gives "play_selected.png"; a picture that is not wanted is passed as
    // an empty name.
    std::string selected = withSelected ? RVUtils::replace(normal.c_str(), ".png", kSelectedPngSuffix) : "";
    std::string disabled = withDisabled ? RVUtils::replace(normal.c_str(), ".png", kDisabledPngSuffix) : "";
    stage::MenuItemImage* item = stage::MenuItemImage::create(normal, selected, disabled, target, handler);
    // The item is made before the sprite or the menu is touched, so a failure leaves the node as
    // it was.
    if (!item) {
        stage::log(stage::kLogWarn, kTag, "convertSpriteToMenuItem: %s: picture %s does not load",
                   name.c_str(), normal.c_str());
        return;
    }
    // 2. the menu, on first use
    Node* self = getNodeInstance();
    // `priority` counts only for the conversion that makes the menu; later items share that menu
    // and its priority.
    if (!menu) {
        menu = stage::Menu::create();
        // With its anchor and position at the origin, the menu's coordinates match those of the
        // node, so the sprite's position can be copied to the item unchanged.
        menu->ignoreAnchorPointForPosition(false);
        menu->setAnchorPoint(Point(0, 0));
        menu->setPosition(Point(0, 0));
        menu->setHandlerPriority(priority);
        self->addChild(menu.get());
    }
    // 3. the item takes the sprite's place
    item->setScaleX(sprite->getScaleX());
    item->setScaleY(sprite->getScaleY());
    item->setRotation(sprite->getRotation());
    item->setAnchorPoint(sprite->getAnchorPoint());
    item->setPosition(sprite->getPosition());
    // 4. the sprite goes, the name keeps its index
    int zOrder = sprite->getLocalZOrder();
    int tag = sprite->getTag();
    setSubNode(name, nullptr);
    menu->addChild(item, zOrder, tag);
}

// ---------------------------------------------------------------- reading

void RVNodePList::setAttributesFromDict(Node* node, const ValueMap& dict) {
    if (!node) return;
    std::string text;
    if (textOf(dict, "position", text)) node->setPosition(pointOf(text));
    // The scale has to be set before newAnchorPoint, which multiplies its shift by it. A
    // contentSize comes later, so the shift uses the size the node had before it.
    if (textOf(dict, "scale", text)) node->setScale(dict.at("scale").asFloat());
    if (textOf(dict, "anchorPoint", text)) node->setAnchorPoint(pointOf(text));
    if (textOf(dict, "newAnchorPoint", text)) {
        // The node stays where it is with anchor (0.5, 0.5): the anchor moves
        // by (a - 0.5) of the scaled size and the position with it.
        Point anchor = pointOf(text);
        const Size& size = node->getContentSize();
        node->setAnchorPoint(anchor);
        // Example: size 100 x 40, scale 2, position (300,200) and anchor (0,1) shift x by -0.5 *
        // 100 * 2 = -100 and y by 0.5 * 40 * 2 = 40, giving (200,240).
        node->setPosition(Point(node->getPositionX() + (anchor.x - 0.5f) * size.width * node->getScaleX(),
                                node->getPositionY() + (anchor.y - 0.5f) * size.height * node->getScaleY()));
    }
    if (textOf(dict, "rotation", text)) node->setRotation(dict.at("rotation").asFloat());
    // Only a false value acts; true leaves the current visibility alone and does not show a hidden
    // node.
    if (textOf(dict, "visible", text) && !dict.at("visible").asBool()) node->setVisible(false);
    if (textOf(dict, "contentSize", text)) {
        Point size = pointOf(text);
        node->setContentSize(Size(size.x, size.y));
    }
    if (textOf(dict, "opacity", text)) {
        // Clamping comes before the narrowing cast: 300 becomes 255, where the cast alone would
        // give 44. A node that is neither kind of sprite ignores its opacity.
        auto opacity = static_cast<uint8_t>(std::clamp(dict.at("opacity").asInt(), 0, 255));
        // An RVSprite keeps it through (lazy) loading.
        if (auto* rvSprite = dynamic_cast<RVSprite*>(node)) {
            rvSprite->setOpacity2(opacity);
        } else if (auto* sprite = dynamic_cast<stage::Sprite*>(node)) {
            sprite->setOpacity(opacity);
        }
    }
    // This stays last so that the saved values are those the attributes have just set.
    if (RVBase* base = RVBase::convertToRVBase(node)) {
        base->saveCurrentPosition();
        base->saveCurrentRotate();
        base->saveCurrentScale();
        base->saveCurrentZOrder();
    }
}

void RVNodePList::loadSpriteFromDict(RVSprite* sprite, const ValueMap& dict, bool lazy) {
    if (!sprite) return;
    std::string file;
    // The result can be ignored: `file` starts empty, so a missing and an empty "filename" both
    // end in the placeholder branch.
    textOf(dict, "filename", file);
    if (file.empty() || lazy) {
        sprite->setSpriteFileName(file);
        sprite->loadLazySpriteTexture();
    } else if (!sprite->initWithFile(file)) {
        // The texture cache has logged the file; the sprite shows the
        // placeholder and keeps the name for a later load.
        sprite->setSpriteFileName(file);
        sprite->loadLazySpriteTexture();
    }
    // The attributes follow the picture because newAnchorPoint works from the content size the
    // sprite has at this moment.
    setAttributesFromDict(sprite, dict);
}

void RVNodePList::loadSpritesFromDict(const ValueMap& dict, bool lazy) {
    const ValueMap& subs = dict.at("subSprite").asValueMap();
    const int count = static_cast<int>(subs.size());
    // Sizing the list first lets indices arrive in any order. It drops earlier names without
    // removing their nodes, so clearSubNodes has to run before a second reading.
    subNodeKeys.assign(subs.size(), std::string());
    Node* self = getNodeInstance();
    int position = 0;
    for (const auto& [key, value] : subs) {
        const ValueMap& sub = value.asValueMap();
        // The counter advances for every entry, even one with its own index, so the fallback is
        // the entry's place in the map's iteration order: the third entry without an index gets 2.
        int index = indexOf(sub, position++);
        if (index < 0 || index >= count) {
            stage::log(stage::kLogDebug, kTag, "sub-sprite %s: index %d out of range", key.c_str(), index);
            continue;
        }
        RVSprite* sprite = RVSprite::spriteWithoutLoad(nullptr);
        if (!sprite) continue;
        // The sprite is added before its attributes are read, so the z-order saved at their end is
        // already the index.
        self->addChild(sprite, index, index);
        subNodeKeys[static_cast<size_t>(index)] = key;
        loadSpriteFromDict(sprite, sub, lazy);
    }
}

void RVNodePList::loadRectsFromDict(const ValueMap& dict) {
    const ValueMap& entries = dict.at("rects").asValueMap();
    const int count = static_cast<int>(entries.size());
    // Replacing the whole list makes a second reading start afresh and ends the life of pointers
    // handed out by getRectByIndex.
    rects.assign(entries.size(), stage::Rect());
    rectKeys.assign(entries.size(), std::string());
    int position = 0;
    for (const auto& [key, value] : entries) {
        const ValueMap& entry = value.asValueMap();
        int index = indexOf(entry, position++);
        if (index < 0 || index >= count) {
            stage::log(stage::kLogDebug, kTag, "rectangle %s: index %d out of range", key.c_str(), index);
            continue;
        }
        std::string text;
        // Position "{10,20}" and size "{30,40}" give Rect(10, 20, 30, 40). A missing part falls
        // back to a default Point, and the entry still keeps its name.
        Point origin = textOf(entry, "position", text) ? pointOf(text) : Point();
        Point size = textOf(entry, "size", text) ? pointOf(text) : Point();
        rects[static_cast<size_t>(index)] = stage::Rect(origin.x, origin.y, size.x, size.y);
        rectKeys[static_cast<size_t>(index)] = key;
    }
}
