// RVLayerJson: a framework layer built from a JSON widget-tree layout file.
// Panels become RVLayers, images RVSprites, buttons RVButtons, text labels
// LabelTTFs and LabelBMFonts; scroll, list and page views are made by the
// module registered for them in RVLayoutKinds (the widgets: horizontal or
// vertical scroll layers filled from their children); skeleton views become
// RVSkeletonAnimations (on cached skeleton data when the skeleton data cache
// has it, else sharing the data of the load's first node of that skeleton
// file; a "TapAnimation" beside the editor's "customProperty" keys plays
// once on a tap). Every node but the root is registered under its editor
// name, in pre-order, and found again by name. The node tree owns the nodes
// as usual; the registration list also retains them, so an entry whose node
// was removed from the tree by other means still points at a live node.
// Sprite sheets the file declares go into the shared sprite-frame cache; the
// file's timeline animations are owned by the layer. Bad data (missing or
// unreadable file, widget without "classname" in its options, unknown
// alignment, missing font) gives an empty node or skips the widget, with one
// log line naming the file and the widget. Main (GL) thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/loading/RVJsonAnimationMap.h"
#include "framework/nodes/RVLayer.h"
#include "stage/base/RefPtr.h"
#include "stage/base/Vector.h"

namespace kp {
struct Json;
}
namespace stage {
class LabelBMFont;
class LabelTTF;
}  // namespace stage
class RVButton;
class RVScrollLayer;
class RVSkeletonAnimation;
class RVSprite;

/// A widget's kind, from its "classname" (exact, case-sensitive).
enum JsonNodeType : int {
    kJsonNodeTypeNone = 0,  ///< anything else: the widget and its subtree are skipped
    kJsonNodeTypePanel = 1,
    kJsonNodeTypeImageView = 2,
    kJsonNodeTypeButton = 3,
    kJsonNodeTypeLabel = 4,
    kJsonNodeTypeSpineView = 5,
    kJsonNodeTypeLabelBMFont = 6,
    kJsonNodeTypeScrollView = 7,
    kJsonNodeTypeListView = 8,
    kJsonNodeTypePageView = 9,
};

class RVLayerJson : public RVLayer {
public:
    /// A layer loaded from `file` (a content path). A missing or unreadable
    /// file gives an empty layer (logged); null only when the layer itself
    /// cannot be initialised.
    static RVLayerJson* create(const std::string& file);
    /// An empty layer (plain layer initialisation).
    static RVLayerJson* create();
    ~RVLayerJson() override;

    // Operations added by the layer (slot order).
    /// Makes the node of a widget kind, autoreleased: `file` is the font file
    /// of a bitmap-font label or the skeleton file of a skeleton view, whose
    /// atlas is `atlasFile`; `horizontal` chooses the scroll layer's axis. Null
    /// for unknown kinds and unreadable fonts or skeletons.
    virtual stage::Node* createJsonNodeByType(JsonNodeType type, const char* file, const char* atlasFile,
                                              bool horizontal);
    /// Rebuilds the layer from `file`: children and registrations are cleared
    /// first (animations of an earlier load are kept). False only when the
    /// layer cannot be initialised.
    virtual bool initFromJsonFile(const std::string& file);

    // Lookup. Names match exactly; the first registration of a name wins.
    int getSubNodeCount() const { return static_cast<int>(subNodes.size()); }
    /// -1 when the name is not registered (also for a null name).
    int getSubNodeIndexByKey(const char* name) const;
    stage::Node* getSubNodeByKey(const char* name) const;
    /// Null when i is out of range.
    stage::Node* getSubNodeByIndex(int i) const;
    /// Null when i is out of range.
    const char* getSubKeyByIndex(int i) const;
    /// The name of the first entry holding `node`; null when none.
    const char* getSubKeyByNode(const stage::Node* node) const;
    // Typed lookups: the node only when it is of the class asked for, else null.
    /// Sprites and buttons.
    RVSprite* getSubSpriteByKey(const char* name) const;
    RVLayer* getSubLayerByKey(const char* name) const;
    RVButton* getSubButtonByKey(const char* name) const;
    stage::LabelTTF* getSubLabelByKey(const char* name) const;
    stage::LabelBMFont* getSubLabelBMFontByKey(const char* name) const;
    RVSkeletonAnimation* getSubSkeletonByKey(const char* name) const;
    /// Scroll, list and page views (defined with the scroll layers' layout kinds).
    RVScrollLayer* getSubScrollLayerByKey(const char* name) const;

    // Editing.
    /// Appends a registration (retained); the node is not added to the tree.
    void addSubNode(const char* name, stage::Node* node);
    /// Puts `node` in the tree where the named node is (its parent, z-order and
    /// tag; with `copyTransform` also its position, scale and rotation), removes
    /// the old node with cleanup and registers `node` under the name. Nothing
    /// happens for an unregistered name or when the node is already registered
    /// there; an old node outside the tree only has its registration replaced.
    void replaceSubNode(const char* name, stage::Node* node, bool copyTransform);
    /// Removes the named node from its parent and its registration; later
    /// indices shift down by one.
    void removeSubNode(const char* name, bool cleanup);
    /// Gives the named node's RVBase the click handler; `effect` 0 switches the
    /// pressed look off, 1 gives the usual one, other values leave it; sets
    /// swallowTouches and touchPriority. Nothing for a node without RVBase.
    void setSubNodeOnClick(const char* name, stage::Ref* target, SEL_RVTouchHandler handler, int effect,
                           int priority, bool swallow);

    // Format operations (also used to walk a layout without building it).
    /// The kind named by the "classname" member of `widget` (a widget or its options).
    static JsonNodeType getJsonNodeType(kp::Json* widget);
    /// The "path" of the picture reference stored under `key`, or null.
    static const char* getJsonOptionsPath(kp::Json* options, const char* key);
    /// The node of a widget made before its options are read (null for kinds
    /// made while they are read, and for skipped kinds).
    stage::Node* createJsonNode(kp::Json* widget);
    /// Reads a widget into `node` (null for kinds made while their options are
    /// read) and its children into it; answers the node, or null when the
    /// widget is skipped. Registers the node unless it is the layer itself.
    stage::Node* readJsonNode(kp::Json* widget, stage::Node* node);
    /// Applies the options to `node` (making it for the kinds made here) and
    /// registers it; `type` gets the options' kind. Null when skipped.
    stage::Node* readJsonNodeOptions(kp::Json* options, stage::Node* node, JsonNodeType& type);

    // Timeline animations, by name; unknown names do nothing (queries: false, 0).
    /// Reads the layout's "animation" object (may be null), resolving node
    /// names through getSubNodeByKey; a load calls it after the widget tree.
    void readAllJsonAnimation(kp::Json* animation);
    void playAnimation(const char* name, bool stopAllFirst);
    void playAllAnimation(bool stopAllFirst);
    void stopAnimation(const char* name);
    void stopAllAnimation();
    bool isAnimationPlaying(const char* name) const;
    bool isAnimationLoop(const char* name) const;
    float getAnimationDuration(const char* name) const;

    const std::string& getJsonFileName() const { return jsonFileName; }
    bool isTexturesLoaded() const { return texturesLoaded; }
    /// The file's timeline animations (owned by the layer).
    RVJsonAnimationMap& getAnimations() { return animations; }

protected:
    RVLayerJson() = default;

    std::vector<std::string> subNodeKeys;
    stage::Vector<stage::Node*> subNodes;  // retained, parallel to subNodeKeys
    bool texturesLoaded = false;
    RVJsonAnimationMap animations;  // owns the animations
    std::string jsonFileName;
    /// The first skeleton view made for each skeleton file; exists only while a file is read.
    std::map<std::string, stage::RefPtr<RVSkeletonAnimation>>* skeletonCache = nullptr;

private:
    // Type-specific options; each logs and does nothing when the node is not of the kind.
    void readPanelOptions(kp::Json* options, stage::Node* node, const char* widgetName);
    void readSpriteOptions(kp::Json* options, stage::Node* node, JsonNodeType type, const char* widgetName);
    void readLabelOptions(kp::Json* options, stage::Node* node, const char* widgetName);
    void readLabelBMFontOptions(kp::Json* options, stage::Node* node, const char* widgetName);
    /// Makes the skeleton view from its "customProperty"; null (logged) when skipped.
    stage::Node* readSpineViewOptions(kp::Json* options, const char* widgetName);
    void readCommonOptions(kp::Json* options, stage::Node* node);
    void registerNode(const char* name, stage::Node* node);
};
