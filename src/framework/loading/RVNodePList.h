// RVNodePList: the second base class of the nodes described by property-list
// files (RVSpritePList, RVLayerPList). A description gives the node's own
// picture and attributes, named sub-sprites and named rectangles; this class
// reads them and keeps the names. The sub-node of index i is the node's child
// of z-order and tag i (or, once turned into a menu item, the child of tag i
// of the description's menu), and subNodeKeys[i] is its name. It owns no node
// itself: sub-nodes and the menu are children of getNodeInstance(); the menu
// is also retained here. Handler targets are not retained. Main (GL) thread only.
//
// Values are property-list strings; points and sizes are written "{x,y}".
// Attributes apply in a fixed order (position, scale, anchorPoint,
// newAnchorPoint, rotation, visible, contentSize, opacity), each only when
// present and non-empty; then the node's position, rotation, scale and
// z-order become its RVBase saved values.
#pragma once

#include <string>
#include <vector>

#include "framework/nodes/RVBase.h"
#include "stage/base/Geometry.h"
#include "stage/base/Handlers.h"
#include "stage/base/RefPtr.h"
#include "stage/base/Value.h"
#include "stage/menus/Menu.h"

class RVSprite;

class RVNodePList {
public:
    /// Selected and disabled pictures of a menu item are the normal one with
    /// the first ".png" replaced by these.
    static constexpr const char* kSelectedPngSuffix = "_selected.png";
    static constexpr const char* kDisabledPngSuffix = "_disabled.png";

    RVNodePList() = default;
    RVNodePList(const RVNodePList&) = delete;
    RVNodePList& operator=(const RVNodePList&) = delete;

    // Virtual operations (slot order).
    /// The node described: the object itself.
    virtual stage::Node* getNodeInstance() = 0;
    virtual ~RVNodePList();
    /// Loads the texture of every visible sub-sprite that has a file (RVSprite::loadSpriteTexture).
    virtual void loadVisibleSpriteTexture(bool async);

    // ---- Sub-nodes.
    int getSubNodeCount() const { return static_cast<int>(subNodeKeys.size()); }
    /// The child of tag i, or the menu's child of tag i; null when neither exists.
    stage::Node* getSubNodeByIndex(int i);
    /// The sub-node when it is an RVSprite, else null.
    RVSprite* getSubSpriteByIndex(int i);
    /// Null when i is out of range; valid until the names change.
    const char* getSubKeyByIndex(int i) const;
    const char* getSubKeyByTag(int tag) const { return getSubKeyByIndex(tag); }
    /// Exact, case-sensitive, first match; -1 when absent.
    int getSubNodeIndexByKey(const std::string& name) const;
    stage::Node* getSubNodeByKey(const std::string& name);
    RVSprite* getSubSpriteByKey(const std::string& name);
    /// The name at the node's tag; null for a null node or a tag out of range.
    const char* getSubKeyByNode(const stage::Node* node) const;
    /// Removes the sub-node at `index` (with cleanup) and, when `node` is not
    /// null, adds it with z-order and tag `index`. An index out of range is
    /// logged and ignored.
    void setSubNode(int index, stage::Node* node);
    /// As above for the name's index; a new name is appended (addSubNode).
    void setSubNode(const std::string& name, stage::Node* node);
    /// Appends the name and adds the node (when not null) with the next index as z-order and tag.
    void addSubNode(const std::string& name, stage::Node* node);

    // ---- Rectangles.
    int getRectsCount() const { return static_cast<int>(rects.size()); }
    /// Null when i is out of range; valid until the rectangles are read again.
    const stage::Rect* getRectByIndex(int i) const;
    int getRectIndexByKey(const std::string& name) const;
    const stage::Rect* getRectByKey(const std::string& name) const;
    const char* getRectKeyByIndex(int i) const;

    // ---- Touches and menu items.
    /// The named sub-sprite gets the click handler, swallows its touches, takes
    /// `priority` and the selected look of `suffix` (borrowed: the caller keeps
    /// it alive) and `extra`. Nothing for a name without a sprite.
    void setSubSpriteOnClick(const std::string& name, stage::Ref* target, SEL_RVTouchHandler handler,
                             int priority, const char* suffix, const char* extra);
    /// Replaces the named sub-sprite by a menu item of its picture (with the
    /// "_selected"/"_disabled" pictures when asked) that takes its scale,
    /// rotation, anchor point, position, z-order and tag; the item lives in
    /// the description's menu (made on first use with touch priority
    /// `priority`) and the name keeps its index. Nothing for a name without a
    /// sprite, or when the sprite's picture does not load (logged).
    void convertSpriteToMenuItem(const std::string& name, bool withSelected, bool withDisabled,
                                 stage::Ref* target, stage::SEL_MenuHandler handler, int priority);
    /// The menu of converted items, or null before the first conversion.
    stage::Menu* getMenu() const { return menu.get(); }

    // ---- Reading.
    /// Applies the attributes of `dict` to `node`, then saves its RVBase values.
    static void setAttributesFromDict(stage::Node* node, const stage::ValueMap& dict);
    /// Gives `sprite` the "filename" picture (with `lazy`: the placeholder,
    /// loading later; empty name or a picture that does not load: the
    /// placeholder), then the attributes.
    static void loadSpriteFromDict(RVSprite* sprite, const stage::ValueMap& dict, bool lazy);
    /// Makes the sub-sprites of "subSprite" (names sized to its keys; an index
    /// outside 0..n-1 is skipped).
    void loadSpritesFromDict(const stage::ValueMap& dict, bool lazy);
    /// Reads "rects" (rectangles and names sized to its keys; an index outside is skipped).
    void loadRectsFromDict(const stage::ValueMap& dict);

protected:
    /// Removes the sub-nodes and the menu from the node and empties the names.
    void clearSubNodes();

    std::vector<std::string> subNodeKeys;
    std::vector<std::string> rectKeys;
    std::vector<stage::Rect> rects;
    stage::RefPtr<stage::Menu> menu;  // a child of the node; retained
};
