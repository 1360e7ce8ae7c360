/*
 * Turns a JSON layout document into a tree of stage nodes hung under the layer itself, then lets
 * callers find, swap, remove and animate those nodes by name. Loading runs in a fixed order:
 * sprite sheets first, because they decide how pictures are looked up, then the widget tree by
 * recursion, then the timeline animations, which resolve their targets through the names the tree
 * has just registered. For each widget the type-specific options come first, then the common ones,
 * then registration, then its children. Names and nodes live in two parallel lists, and lookup and
 * editing work by the index they share. The document and the skeleton memo exist only while a load
 * runs, whereas the nodes, names and animations stay with the layer.
 */
#include "framework/loading/RVLayerJson.h"

#include <algorithm>
#include <cstring>

#include "framework/loading/Json.h"
#include "framework/loading/RVLayoutKinds.h"
#include "framework/nodes/RVButton.h"
#include "framework/nodes/RVSprite.h"
#include "framework/skeleton/RVSkeletonAnimation.h"
#include "framework/skeleton/RVSkeletonDataCache.h"
#include "framework/utils/RVUtils.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/base/RefPtr.h"
#include "stage/nodes/SpriteFrameCache.h"
#include "stage/services/FileUtils.h"
#include "stage/text/LabelBMFont.h"
#include "stage/text/LabelTTF.h"

using stage::Node;
using stage::Point;
using stage::Size;

namespace {

constexpr const char* kTag = "RVLayerJson";

// Pairs a "classname" string of the document with the node type it selects.
struct ClassName {
    const char* name;
    JsonNodeType type;
};
// Searched in order by getJsonNodeType with an exact, case-sensitive match. A child widget whose
// classname is not listed here is skipped together with its whole subtree, so a new kind needs an
// entry here as well as a case in the switches below.
constexpr ClassName kClassNames[] = {
    {"Panel", kJsonNodeTypePanel},           {"ImageView", kJsonNodeTypeImageView},
    {"Button", kJsonNodeTypeButton},         {"Label", kJsonNodeTypeLabel},
    {"KPSpineView", kJsonNodeTypeSpineView}, {"LabelBMFont", kJsonNodeTypeLabelBMFont},
    {"ScrollView", kJsonNodeTypeScrollView}, {"ListView", kJsonNodeTypeListView},
    {"PageView", kJsonNodeTypePageView},
};

// These three kinds are made, configured and given their items by handlers looked up in
// RVLayoutKinds, not by code in this class.
bool isScrollType(JsonNodeType type) {
    return type == kJsonNodeTypeScrollView || type == kJsonNodeTypeListView || type == kJsonNodeTypePageView;
}

// Kinds whose node is made while their options are read (they need an option to exist).
bool isMadeWithOptions(JsonNodeType type) {
    // For these kinds createJsonNode answers null on purpose, and readJsonNodeOptions makes the
    // node once the options are at hand.
    return type == kJsonNodeTypeSpineView || type == kJsonNodeTypeLabelBMFont || isScrollType(type);
}

// Clamps before narrowing: 300 becomes 255 and -5 becomes 0, while a bare cast would wrap 300 to
// 44. An absent key gives 255.
uint8_t byteOption(kp::Json* options, const char* key) {
    return static_cast<uint8_t>(std::clamp(kp::Json_getInt(options, key, 255), 0, 255));
}

// Each channel falls back to 255 separately, so a widget without colour keys gets white, and one
// with only a red value of 0 gets (0, 255, 255).
stage::Color3B colorOption(kp::Json* options, const char* r, const char* g, const char* b) {
    return stage::Color3B(byteOption(options, r), byteOption(options, g), byteOption(options, b));
}

}  // namespace

// ---------------------------------------------------------------- creation

RVLayerJson* RVLayerJson::create(const std::string& file) {
    // A layout that cannot be read or parsed still makes initFromJsonFile succeed, so callers get
    // an empty layer in that case and have to look up a node to notice.
    return stage::makeAutoreleased(new RVLayerJson(), &RVLayerJson::initFromJsonFile, file);
}

RVLayerJson* RVLayerJson::create() { return stage::makeAutoreleased(new RVLayerJson(), &RVLayerJson::init); }

// A load that ran to its end has already deleted the memo and set the pointer to null, and
// deleting null does nothing.
RVLayerJson::~RVLayerJson() { delete skeletonCache; }

// The one factory for the node types. `file` is the font for a bitmap-font label and the skeleton
// file for a skeleton view; the scroll kinds hand their arguments on to their handler. Null means
// the node could not be made, and the callers then leave the widget out.
Node* RVLayerJson::createJsonNodeByType(JsonNodeType type, const char* file, const char* atlasFile,
                                        bool horizontal) {
    switch (type) {
        case kJsonNodeTypePanel:
            return RVLayer::create();
        case kJsonNodeTypeImageView:
            return RVSprite::create();
        case kJsonNodeTypeButton:
            return RVButton::create();
        case kJsonNodeTypeLabel:
            return stage::LabelTTF::create();
        case kJsonNodeTypeLabelBMFont:
            return file != nullptr ? stage::LabelBMFont::create("", file) : nullptr;
        case kJsonNodeTypeScrollView:
        case kJsonNodeTypeListView:
        case kJsonNodeTypePageView:
            // A kind that is registered but has no create function is treated like an unregistered
            // one: a warning and null.
            if (const RVLayoutKind* kind = RVLayoutKinds::find(type); kind != nullptr && kind->create)
                return kind->create(type, file, atlasFile, horizontal);
            stage::log(stage::kLogWarn, kTag, "%s: no widget module makes scroll views",
                       jsonFileName.c_str());
            return nullptr;
        case kJsonNodeTypeSpineView: {
            if (file == nullptr || atlasFile == nullptr) return nullptr;
            // 1. cached data, 2. the data of this load's first node of the file, 3. the files
            if (RVSkeletonData* data = RVSkeletonDataCache::getInstance()->getSkeletonData(file))
                return RVSkeletonAnimation::createWithData(data);
            // The memo is there only during a load. With three widgets naming one skeleton file
            // that the data cache lacks, the first reads the files and the other two are cloned
            // from it. Both lookups go by the skeleton file name alone.
            if (skeletonCache != nullptr) {
                auto it = skeletonCache->find(file);
                if (it != skeletonCache->end()) return it->second->cloneWithSkeletonData(false, false);
            }
            RVSkeletonAnimation* node = RVSkeletonAnimation::createWithFile(file, atlasFile, 1.0f);
            // Only a node that was made is remembered, so after a failure the next widget naming
            // the same file tries to read it again.
            if (node != nullptr && skeletonCache != nullptr) skeletonCache->emplace(file, node);
            return node;
        }
        case kJsonNodeTypeNone:
            break;
    }
    return nullptr;
}

// Answers false only when the base layer's init fails. An unreadable file, a document that does
// not parse or a missing widget tree is logged and still answers true, leaving the layer without
// children.
bool RVLayerJson::initFromJsonFile(const std::string& file) {
    // 1.-2. a plain layer, emptied of an earlier load
    if (!RVLayer::init()) return false;
    // Set before anything is read, because the helpers called below name the layout in their log
    // messages through this member.
    jsonFileName = file;
    removeAllChildrenWithCleanup(true);
    // Both lists are emptied together, as entry i of one belongs to entry i of the other.
    subNodeKeys.clear();
    subNodes.clear();
    // Reset so that a reload of a layout without sprite sheets does not keep looking pictures up
    // as frame names.
    texturesLoaded = false;

    // 3. read and parse
    int length = 0;
    // The buffer is owned here, and each path out of the function after this check must give it
    // back with kp::_free.
    char* text = kp::_Util_readFile(file.c_str(), &length);
    if (text == nullptr) {
        stage::log(stage::kLogWarn, kTag, "%s: cannot read the layout file; the layer stays empty",
                   file.c_str());
        return true;
    }
    kp::Json* root = kp::Json_create(text);
    if (root == nullptr || root->type != kp::Json_Object) {
        // The logged position is the distance from the start of `text`, so an error pointer at
        // text + 17 logs byte 17. It has to be worked out before the buffer is freed. Without an
        // error pointer the log shows -1.
        const char* error = kp::Json_getError();
        stage::log(stage::kLogWarn, kTag, "%s: not a layout document (at byte %ld); the layer stays empty",
                   file.c_str(), error != nullptr ? static_cast<long>(error - text) : -1L);
        stage::FileUtils::getInstance()->reportAssetFault(file, "is not a layout document");
        kp::Json_dispose(root);
        kp::_free(text);
        return true;
    }

    // 4. sprite sheets, only when both lists have the same non-zero length
    kp::Json* sheets = kp::Json_getItem(root, "textures");
    kp::Json* images = kp::Json_getItem(root, "texturesPng");
    // A missing list and a value that is not an array both count as 0 entries.
    const int sheetCount = sheets != nullptr && sheets->type == kp::Json_Array ? kp::Json_getSize(sheets) : 0;
    const int imageCount = images != nullptr && images->type == kp::Json_Array ? kp::Json_getSize(images) : 0;
    // The lists are paired by index: sheet i uses image i. With three sheets and two images the
    // pairing would be a guess, so none is loaded and texturesLoaded stays false, which makes
    // readSpriteOptions treat picture paths as files.
    if (sheetCount > 0 && sheetCount == imageCount) {
        // The flag follows from the list lengths alone; a pair skipped below does not clear it.
        texturesLoaded = true;
        // Sheet and image names are relative to the layout file's own directory and are appended
        // to it with no separator added. Picture paths inside the widget tree get no such prefix.
        const std::string directory = RVUtils::getFilePath(file);
        for (int i = 0; i < sheetCount; ++i) {
            const char* sheet = kp::Json_getItemAt(sheets, i)->valueString;
            const char* image = kp::Json_getItemAt(images, i)->valueString;
            // An entry that is not a string drops only its own pair; the remaining pairs are still
            // loaded.
            if (sheet == nullptr || image == nullptr) {
                stage::log(stage::kLogWarn, kTag, "%s: sprite sheet %d is not named by two strings",
                           file.c_str(), i);
                continue;
            }
            stage::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(directory + sheet,
                                                                            directory + image);
        }
    } else if (sheetCount > 0) {
        stage::log(stage::kLogWarn, kTag,
                   "%s: %d sprite sheets but %d sheet images; no sheet loaded, pictures are files",
                   file.c_str(), sheetCount, imageCount);
    }

    // 5.-6. the widget tree, into the layer itself
    delete skeletonCache;
    // A memo that is not null is what tells createJsonNodeByType that a load is running. Its
    // RefPtr entries keep the first node of each skeleton file alive as the source for clones,
    // whatever happens to that node in the tree.
    skeletonCache = new std::map<std::string, stage::RefPtr<RVSkeletonAnimation>>();
    kp::Json* tree = kp::Json_getItem(root, "widgetTree");
    if (tree != nullptr && tree->type == kp::Json_Object) {
        // The root widget makes no node of its own: its options are applied to this layer, and its
        // children become the layer's children. The result can be ignored because a node that is
        // passed in is handed back.
        readJsonNode(tree, this);
    } else {
        stage::log(stage::kLogWarn, kTag, "%s: no widgetTree object; the layer stays empty", file.c_str());
    }

    // 7. timeline animations, now that names resolve
    readAllJsonAnimation(kp::Json_getItem(root, "animation"));

    // 8. the document, the text and the skeleton-view memo go; the nodes stay
    kp::Json_dispose(root);
    // Freed last, after the parsed document. What outlives the load must hold its own copy of any
    // string, as subNodeKeys does.
    kp::_free(text);
    delete skeletonCache;
    skeletonCache = nullptr;
    return true;
}

// ---------------------------------------------------------------- format

JsonNodeType RVLayerJson::getJsonNodeType(kp::Json* widget) {
    // Called twice per widget: on the widget itself to choose which node to make, and on its
    // "options" to choose how they are read. The two classnames are separate values and can
    // differ.
    const char* name = kp::Json_getString(widget, "classname", nullptr);
    if (name == nullptr) return kJsonNodeTypeNone;
    for (const ClassName& entry : kClassNames) {
        if (std::strcmp(entry.name, name) == 0) return entry.type;
    }
    return kJsonNodeTypeNone;
}

// Reads a picture or font reference of the form {"path": "ok.png"}, which here gives "ok.png". A
// missing reference, one that is not an object and an empty path all give null, so callers need a
// single check.
const char* RVLayerJson::getJsonOptionsPath(kp::Json* options, const char* key) {
    kp::Json* reference = kp::Json_getItem(options, key);
    if (reference == nullptr || reference->type != kp::Json_Object) return nullptr;
    const char* path = kp::Json_getString(reference, "path", nullptr);
    return path != nullptr && path[0] != '\0' ? path : nullptr;
}

// Null has two meanings here: an unknown classname, or a kind that is made with its options.
// readJsonNode rules out the first before calling, so for it null means the node is still to be
// made.
Node* RVLayerJson::createJsonNode(kp::Json* widget) {
    JsonNodeType type = getJsonNodeType(widget);
    if (type == kJsonNodeTypeNone || isMadeWithOptions(type)) return nullptr;
    return createJsonNodeByType(type, nullptr, nullptr, false);
}

// Recursive step for one widget and its subtree. The node's own options must be read before its
// children, because a child's position is worked out from this node's content size and anchor
// point. `node` may be null for kinds made with their options; a null result leaves out the widget
// and its children, which are then not visited.
Node* RVLayerJson::readJsonNode(kp::Json* widget, Node* node) {
    kp::Json* options = kp::Json_getItem(widget, "options");
    // Anything but an object counts as no options at all.
    if (options != nullptr && options->type != kp::Json_Object) options = nullptr;

    // 1. the node's own options (and its registration)
    JsonNodeType type = kJsonNodeTypeNone;
    node = readJsonNodeOptions(options, node, type);
    if (node == nullptr) return nullptr;

    // 2. the children, placed relative to this node's anchor point
    std::vector<Node*> added;
    kp::Json* children = kp::Json_getItem(widget, "children");
    if (children != nullptr && children->type == kp::Json_Array) {
        // Walking the sibling links keeps document order. As a widget is registered before its
        // children are visited, the name list follows the same top-down order.
        for (kp::Json* child = children->child; child != nullptr; child = child->next) {
            JsonNodeType childType = getJsonNodeType(child);
            if (childType == kJsonNodeTypeNone) {
                stage::log(stage::kLogDebug, kTag, "%s: widget of classname %s skipped with its children",
                           jsonFileName.c_str(), kp::Json_getString(child, "classname", "(none)"));
                continue;
            }
            Node* childNode = readJsonNode(child, createJsonNode(child));
            if (childNode == nullptr) continue;
            // The z-order was set from "ZOrder" by readCommonOptions; passing it on keeps addChild
            // from giving the child another one.
            node->addChild(childNode, childNode->getLocalZOrder());
            const Size& size = node->getContentSize();
            const Point& anchor = node->getAnchorPoint();
            const Point& position = childNode->getPosition();
            // The document measures a child from its parent's anchor point, while the node is
            // positioned from the parent's lower left corner. In a 200 x 100 parent anchored at
            // (0.5, 0.5), a child at (10, -20) ends up at (200 * 0.5 + 10, 100 * 0.5 - 20) = (110,
            // 30).
            childNode->setPosition(
                Point(size.width * anchor.x + position.x, size.height * anchor.y + position.y));
            // readJsonNodeOptions saved the position before this shift, so it is saved again;
            // otherwise the saved value would still be the raw one from the document.
            if (RVBase* base = RVBase::convertToRVBase(childNode)) base->saveCurrentPosition();
            added.push_back(childNode);
        }
    }

    // 3. a vertical list starts at its top
    if (type == kJsonNodeTypeListView && kp::Json_getInt(options, "direction", 2) == 1 && !added.empty()) {
        const Point& first = added.front()->getPosition();
        // How far the first child's top edge rises above the list's height. In a list 300 high, a
        // first child at y 380, 100 high and anchored at 0.5 has its top at 380 + 50 = 430, so the
        // gap is 130. It is computed once, before the loop moves that same child.
        const float gap = first.y +
                          added.front()->getContentSize().height * (1 - added.front()->getAnchorPoint().y) -
                          node->getContentSize().height;
        // The children move down by the same amount, so their spacing is kept; in the example the
        // first one lands at y 250 with its top at 300. A first child that already lies within the
        // list's height is left where it is. This comes before adoptChildren, so the container
        // takes over children in their final places.
        if (gap > 0) {
            for (Node* child : added) {
                child->setPosition(Point(child->getPosition().x, child->getPosition().y - gap));
                if (RVBase* base = RVBase::convertToRVBase(child)) base->saveCurrentPosition();
            }
        }
    }

    // 4. a scroll container takes its children as its items
    if (const RVLayoutKind* kind = RVLayoutKinds::find(type); kind != nullptr && kind->adoptChildren)
        kind->adoptChildren(node, options);
    return node;
}

// Applies the options to `node`, or makes the node first for the kinds that need an option to
// exist, and returns it; null tells readJsonNode to drop the widget. `type` is an output taken
// from the options' classname, and readJsonNode uses it afterwards for its list and container
// steps.
Node* RVLayerJson::readJsonNodeOptions(kp::Json* options, Node* node, JsonNodeType& type) {
    type = getJsonNodeType(options);
    const char* name = kp::Json_getString(options, "name", nullptr);
    // Used in log messages only, never as the registered name.
    const char* label = name != nullptr ? name : (node == this ? "(root)" : "(unnamed)");
    // Only a warning: the node still gets the common options and is registered, so its name
    // resolves and its children are read.
    if (type == kJsonNodeTypeNone && node != nullptr) {
        stage::log(stage::kLogWarn, kTag,
                   "%s: widget %s: options without a known classname; the node stays empty",
                   jsonFileName.c_str(), label);
    }

    // 1. type-specific options (making the node for the kinds made here)
    switch (type) {
        case kJsonNodeTypePanel:
            readPanelOptions(options, node, label);
            break;
        case kJsonNodeTypeImageView:
        case kJsonNodeTypeButton:
            readSpriteOptions(options, node, type, label);
            break;
        case kJsonNodeTypeLabel:
            readLabelOptions(options, node, label);
            break;
        case kJsonNodeTypeSpineView:
            // A node can already be here, either because this is the root, which is the layer
            // itself, or because the widget's classname named a kind that was made early. No
            // skeleton is made then, and only the common options apply.
            if (node == nullptr) {
                node = readSpineViewOptions(options, label);
                if (node == nullptr) return nullptr;
            }
            break;
        case kJsonNodeTypeLabelBMFont:
            if (node == nullptr) {
                const char* font = getJsonOptionsPath(options, "fileNameData");
                node = createJsonNodeByType(type, font, nullptr, false);
                if (node == nullptr) {
                    stage::log(stage::kLogWarn, kTag, "%s: widget %s: font %s cannot be read; skipped",
                               jsonFileName.c_str(), label, font != nullptr ? font : "(none)");
                    return nullptr;
                }
            }
            readLabelBMFontOptions(options, node, label);
            break;
        case kJsonNodeTypeScrollView:
        case kJsonNodeTypeListView:
        case kJsonNodeTypePageView:
            if (node == nullptr) {
                // Direction 1 is vertical; any other value, and an absent key, which reads as 2,
                // makes the container horizontal. The list step in readJsonNode tests the same
                // value with the same default, so the two must agree.
                node = createJsonNodeByType(type, nullptr, nullptr,
                                            kp::Json_getInt(options, "direction", 2) != 1);
            }
            if (node != nullptr) {
                // The size is set before the handler reads its options and before the children are
                // placed, since their positions are worked out from it.
                node->setContentSize(
                    Size(kp::Json_getFloat(options, "width", 0), kp::Json_getFloat(options, "height", 0)));
                if (const RVLayoutKind* kind = RVLayoutKinds::find(type);
                    kind != nullptr && kind->readOptions)
                    kind->readOptions(node, type, options);
            }
            break;
        case kJsonNodeTypeNone:
            break;
    }
    // A null node gets this far without harm, because dynamic_cast of null gives null and the
    // panel, picture and label readers return early on that.
    if (node == nullptr) {
        // The widget's classname asked for a kind made from its options, which name another kind.
        stage::log(stage::kLogWarn, kTag,
                   "%s: widget %s: its classname and its options' classname disagree; skipped",
                   jsonFileName.c_str(), label);
        return nullptr;
    }

    // 2. common options, then the layout values become the saved values
    readCommonOptions(options, node);
    // Saving has to follow readCommonOptions; earlier, the saved values would be the node's
    // initial ones and not those of the layout.
    if (RVBase* base = RVBase::convertToRVBase(node)) {
        base->saveCurrentPosition();
        base->saveCurrentRotate();
        base->saveCurrentScale();
        base->saveCurrentZOrder();
    }
    // The root is this layer, so it gets no entry in its own name list and cannot be found by
    // name.
    if (node != this) {
        if (name == nullptr) {
            stage::log(stage::kLogWarn, kTag, "%s: a %s widget has no name; registered under \"\"",
                       jsonFileName.c_str(), kp::Json_getString(options, "classname", "(unknown)"));
        }
        registerNode(name != nullptr ? name : "", node);
    }
    return node;
}

// Also handles the root, where `node` is the layer being loaded.
void RVLayerJson::readPanelOptions(kp::Json* options, Node* node, const char* widgetName) {
    auto* layer = dynamic_cast<RVLayer*>(node);
    if (layer == nullptr) {
        stage::log(stage::kLogWarn, kTag, "%s: widget %s: panel options on a node that is no layer; ignored",
                   jsonFileName.c_str(), widgetName);
        return;
    }
    const float width = kp::Json_getFloat(options, "width", 0);
    const float height = kp::Json_getFloat(options, "height", 0);
    layer->setContentSize(Size(width, height));
    // The clip rectangle starts at the panel's own origin and has the size just set, so children
    // reaching past the panel's edges are the ones affected.
    if (kp::Json_getBool(options, "clipAble", false))
        layer->setClipArea(stage::Rect(0, 0, width, height), false);
    layer->noClickMoveEffect();
    layer->swallowTouches = true;
}

// Serves both plain pictures and buttons. The picture is loaded first because loading runs an init
// method on a sprite that already exists; colour, opacity, flips and size follow, so that an init
// cannot undo them.
void RVLayerJson::readSpriteOptions(kp::Json* options, Node* node, JsonNodeType type,
                                    const char* widgetName) {
    auto* sprite = dynamic_cast<RVSprite*>(node);
    if (sprite == nullptr) {
        stage::log(stage::kLogWarn, kTag,
                   "%s: widget %s: picture options on a node that is no sprite; ignored",
                   jsonFileName.c_str(), widgetName);
        return;
    }
    // With sprite sheets loaded the path is a frame name, otherwise a file. A picture that is not
    // found is logged, and the remaining options are still applied to the widget.
    auto loadPicture = [&](const char* path) {
        const bool loaded =
            texturesLoaded ? sprite->initWithSpriteFrameName(path) : sprite->initWithFile(path);
        if (!loaded) {
            stage::log(stage::kLogWarn, kTag, "%s: widget %s: picture %s not found", jsonFileName.c_str(),
                       widgetName, path);
        }
    };

    if (type == kJsonNodeTypeImageView) {
        if (const char* path = getJsonOptionsPath(options, "fileNameData")) loadPicture(path);
        sprite->noClickMoveEffect();
    } else {
        if (const char* normal = getJsonOptionsPath(options, "normalData")) {
            sprite->setNormalFileName(normal);
            loadPicture(normal);
        }
        // A button with its own pressed picture shows the press through that picture, so the
        // colour and opacity effects are switched off. Without one, both keep the values the
        // sprite was made with.
        if (const char* pressed = getJsonOptionsPath(options, "pressedData")) {
            sprite->setSelectedFileName(pressed);
            sprite->colorEffect = false;
            sprite->opacityEffect = false;
        }
        if (const char* disabled = getJsonOptionsPath(options, "disabledData"))
            sprite->setDisabledFileName(disabled);
        // The title exists only for widgets that have one, so plain buttons keep no hidden label.
        auto* button = dynamic_cast<RVButton*>(sprite);
        // Only a missing "text" counts as having no title; an empty string still goes to setTitle.
        const char* title = kp::Json_getString(options, "text", nullptr);
        if (button != nullptr && title != nullptr) {
            button->setTitle(title);
            button->setTitleColor(colorOption(options, "textColorR", "textColorG", "textColorB"));
            button->setTitleFontSize(kp::Json_getFloat(options, "fontSize", 20));
            if (const char* font = kp::Json_getString(options, "fontName", nullptr))
                button->setTitleFont(font);
        }
        sprite->clickAble = true;
    }

    sprite->setColor(colorOption(options, "colorR", "colorG", "colorB"));
    sprite->setOpacity(byteOption(options, "opacity"));
    sprite->swallowTouches = true;
    sprite->setFlipX(kp::Json_getBool(options, "flipX", false));
    sprite->setFlipY(kp::Json_getBool(options, "flipY", false));
    // The size is ignored unless "ignoreSize" is explicitly false, so by default width and height
    // have no effect and the picture keeps its own size.
    if (!kp::Json_getBool(options, "ignoreSize", true)) {
        sprite->setContentSize(
            Size(kp::Json_getFloat(options, "width", 0), kp::Json_getFloat(options, "height", 0)));
    }
}

void RVLayerJson::readLabelOptions(kp::Json* options, Node* node, const char* widgetName) {
    auto* label = dynamic_cast<stage::LabelTTF*>(node);
    if (label == nullptr) {
        stage::log(stage::kLogWarn, kTag, "%s: widget %s: label options on a node that is no label; ignored",
                   jsonFileName.c_str(), widgetName);
        return;
    }
    const float areaWidth = kp::Json_getFloat(options, "areaWidth", 0);
    const float areaHeight = kp::Json_getFloat(options, "areaHeight", 0);
    // Both sides must be given: an area of 200 x 0 is not applied, and the label keeps its default
    // dimensions.
    if (areaWidth != 0 && areaHeight != 0) label->setDimensions(Size(areaWidth, areaHeight));
    label->setColor(colorOption(options, "colorR", "colorG", "colorB"));
    label->setOpacity(byteOption(options, "opacity"));
    label->setFontSize(kp::Json_getFloat(options, "fontSize", 20));
    if (const char* font = kp::Json_getString(options, "fontName", nullptr)) label->setFontName(font);
    int horizontal = kp::Json_getInt(options, "hAlignment", 1);
    int vertical = kp::Json_getInt(options, "vAlignment", 1);
    // The values are cast to enums below, so they must lie within 0 to 2. Each is corrected
    // separately: 5/2 becomes 1/2, keeping the valid vertical value.
    if (horizontal < 0 || horizontal > 2 || vertical < 0 || vertical > 2) {
        stage::log(stage::kLogWarn, kTag, "%s: widget %s: alignment %d/%d out of range; centred",
                   jsonFileName.c_str(), widgetName, horizontal, vertical);
        horizontal = horizontal < 0 || horizontal > 2 ? 1 : horizontal;
        vertical = vertical < 0 || vertical > 2 ? 1 : vertical;
    }
    label->setHorizontalAlignment(static_cast<stage::TextHAlignment>(horizontal));
    label->setVerticalAlignment(static_cast<stage::TextVAlignment>(vertical));
    if (const char* text = kp::Json_getString(options, "text", nullptr)) label->setString(text);
    label->setFlipX(kp::Json_getBool(options, "flipX", false));
    label->setFlipY(kp::Json_getBool(options, "flipY", false));
}

void RVLayerJson::readLabelBMFontOptions(kp::Json* options, Node* node, const char* widgetName) {
    auto* label = dynamic_cast<stage::LabelBMFont*>(node);
    if (label == nullptr) {
        stage::log(stage::kLogWarn, kTag,
                   "%s: widget %s: bitmap-font options on a node that is no bitmap-font label; ignored",
                   jsonFileName.c_str(), widgetName);
        return;
    }
    label->setColor(colorOption(options, "colorR", "colorG", "colorB"));
    label->setOpacity(byteOption(options, "opacity"));
    const char* text = kp::Json_getString(options, "text", nullptr);
    if (text == nullptr) {
        stage::log(stage::kLogWarn, kTag, "%s: widget %s: bitmap-font label without text; left empty",
                   jsonFileName.c_str(), widgetName);
    }
    label->setString(text != nullptr ? text : "");
    // Applied after setString, because laying out new text can change a label's size.
    if (!kp::Json_getBool(options, "ignoreSize", true)) {
        label->setContentSize(
            Size(kp::Json_getFloat(options, "width", 0), kp::Json_getFloat(options, "height", 0)));
    }
}

// "customProperty" is a string that itself holds a JSON object, for example {"JsonFile":
// "hero.json", "AtlasFile": "hero.atlas"}, so it is parsed as a second document. That document is
// owned here and disposed of on each way out. Both file names are required.
Node* RVLayerJson::readSpineViewOptions(kp::Json* options, const char* widgetName) {
    const char* custom = kp::Json_getString(options, "customProperty", nullptr);
    kp::Json* property = custom != nullptr ? kp::Json_create(custom) : nullptr;
    const char* skeletonFile = kp::Json_getString(property, "JsonFile", nullptr);
    const char* atlasFile = kp::Json_getString(property, "AtlasFile", nullptr);
    if (skeletonFile == nullptr || atlasFile == nullptr) {
        stage::log(stage::kLogWarn, kTag,
                   "%s: widget %s: skeleton view without JsonFile and AtlasFile; skipped",
                   jsonFileName.c_str(), widgetName);
        kp::Json_dispose(property);
        return nullptr;
    }
    auto* skeleton = dynamic_cast<RVSkeletonAnimation*>(
        createJsonNodeByType(kJsonNodeTypeSpineView, skeletonFile, atlasFile, false));
    if (skeleton == nullptr) {
        // The message uses a name that was read from `property`, so it is logged before that
        // document is disposed of.
        stage::log(stage::kLogWarn, kTag, "%s: widget %s: skeleton %s cannot be read; skipped",
                   jsonFileName.c_str(), widgetName, skeletonFile);
        kp::Json_dispose(property);
        return nullptr;
    }
    skeleton->noClickMoveEffect();
    if (const char* skin = kp::Json_getString(property, "Skin", nullptr)) skeleton->setSkin(skin);
    const char* animation = kp::Json_getString(property, "Animation", nullptr);
    if (animation != nullptr)
        skeleton->playAnimation(animation, kp::Json_getBool(property, "AniLoop", false), 0);
    // Our own addition to the editor's keys: an animation played when the view is tapped.
    if (const char* tap = kp::Json_getString(property, "TapAnimation", nullptr))
        skeleton->setTapAnimation(tap, animation, kp::Json_getBool(property, "AniLoop", false));
    // Width and height become the touchable size here, whereas for pictures and bitmap-font labels
    // they become the content size.
    if (!kp::Json_getBool(options, "ignoreSize", true)) {
        skeleton->setTouchAbleSize(
            Size(kp::Json_getFloat(options, "width", 0), kp::Json_getFloat(options, "height", 0)));
    }
    // Disposed of only now, since the skin and animation names used above were read from it.
    kp::Json_dispose(property);
    return skeleton;
}

// Applies to each kind of node and to the root layer. Absent keys leave a visible, unscaled,
// unrotated node anchored at its centre. The position is stored as the document gives it; for a
// child, readJsonNode adds the offset of the parent's anchor point afterwards.
void RVLayerJson::readCommonOptions(kp::Json* options, Node* node) {
    node->setLocalZOrder(kp::Json_getInt(options, "ZOrder", 0));
    node->setPosition(Point(kp::Json_getFloat(options, "x", 0), kp::Json_getFloat(options, "y", 0)));
    node->setScaleX(kp::Json_getFloat(options, "scaleX", 1));
    node->setScaleY(kp::Json_getFloat(options, "scaleY", 1));
    node->setAnchorPoint(Point(kp::Json_getFloat(options, "anchorPointX", 0.5f),
                               kp::Json_getFloat(options, "anchorPointY", 0.5f)));
    node->setRotation(kp::Json_getFloat(options, "rotation", 0));
    node->setTag(kp::Json_getInt(options, "tag", 0));
    node->setVisible(kp::Json_getBool(options, "visible", true));
}

// The place where both lists grow, one entry each, which keeps their indices in step. Duplicate
// names are accepted and stored. The key holds its own copy of the name, so it outlives the parsed
// document it came from.
void RVLayerJson::registerNode(const char* name, Node* node) {
    subNodeKeys.emplace_back(name);
    subNodes.pushBack(node);
}

// ---------------------------------------------------------------- lookup

int RVLayerJson::getSubNodeIndexByKey(const char* name) const {
    if (name == nullptr) return -1;
    // A linear search that stops at the first match. When two widgets share a name, the one read
    // first is found and the other can be reached only by index.
    for (size_t i = 0; i < subNodeKeys.size(); ++i) {
        if (subNodeKeys[i] == name) return static_cast<int>(i);
    }
    return -1;
}

Node* RVLayerJson::getSubNodeByKey(const char* name) const {
    // An unknown or null name gives index -1, which getSubNodeByIndex turns into null, so no check
    // is needed here.
    return getSubNodeByIndex(getSubNodeIndexByKey(name));
}

Node* RVLayerJson::getSubNodeByIndex(int i) const {
    return i >= 0 && i < getSubNodeCount() ? subNodes.at(static_cast<size_t>(i)) : nullptr;
}

// The pointer refers to text inside the name list. Do not keep it across addSubNode, removeSubNode
// or another load, which change that list.
const char* RVLayerJson::getSubKeyByIndex(int i) const {
    return i >= 0 && i < getSubNodeCount() ? subNodeKeys[static_cast<size_t>(i)].c_str() : nullptr;
}

// The reverse lookup, comparing node pointers. A node registered under two names answers with the
// earlier one. The pointer is valid for as long as the one from getSubKeyByIndex.
const char* RVLayerJson::getSubKeyByNode(const Node* node) const {
    if (node == nullptr) return nullptr;
    for (size_t i = 0; i < subNodes.size(); ++i) {
        if (subNodes.at(i) == node) return subNodeKeys[i].c_str();
    }
    return nullptr;
}

RVSprite* RVLayerJson::getSubSpriteByKey(const char* name) const {
    // As in the typed getters that follow, null means either that the name is unknown or that its
    // node is of another class; the cast accepts a null node.
    return dynamic_cast<RVSprite*>(getSubNodeByKey(name));
}

RVLayer* RVLayerJson::getSubLayerByKey(const char* name) const {
    return dynamic_cast<RVLayer*>(getSubNodeByKey(name));
}

RVButton* RVLayerJson::getSubButtonByKey(const char* name) const {
    return dynamic_cast<RVButton*>(getSubNodeByKey(name));
}

stage::LabelTTF* RVLayerJson::getSubLabelByKey(const char* name) const {
    return dynamic_cast<stage::LabelTTF*>(getSubNodeByKey(name));
}

stage::LabelBMFont* RVLayerJson::getSubLabelBMFontByKey(const char* name) const {
    return dynamic_cast<stage::LabelBMFont*>(getSubNodeByKey(name));
}

RVSkeletonAnimation* RVLayerJson::getSubSkeletonByKey(const char* name) const {
    return dynamic_cast<RVSkeletonAnimation*>(getSubNodeByKey(name));
}

// ---------------------------------------------------------------- editing

void RVLayerJson::addSubNode(const char* name, Node* node) {
    if (name == nullptr || node == nullptr) {
        stage::log(stage::kLogWarn, kTag, "%s: addSubNode without a name or a node; ignored",
                   jsonFileName.c_str());
        return;
    }
    // Only registers the name; the node is not added to any parent. If the name is already taken,
    // lookups by name keep finding the earlier node.
    registerNode(name, node);
}

// Puts `node` in the place of the named one, under the same name and index. Timeline tracks were
// bound to their nodes when the animations were read, so they go on acting on the old node.
void RVLayerJson::replaceSubNode(const char* name, Node* node, bool copyTransform) {
    const int index = getSubNodeIndexByKey(name);
    if (index < 0 || node == nullptr) return;
    Node* old = subNodes.at(static_cast<size_t>(index));
    // Replacing a node by itself must stop here, as the steps below would take it out of its
    // parent.
    if (old == node) return;
    // Keeps the old node alive until the function ends, through its removal from the parent and
    // from the list.
    stage::RefPtr<Node> keepOld(old);
    // Covers position, scale and rotation only. The z-order and tag are passed on below whether or
    // not this is set, provided the old node has a parent.
    if (copyTransform) {
        node->setPosition(old->getPosition());
        node->setScaleX(old->getScaleX());
        node->setScaleY(old->getScaleY());
        node->setRotation(old->getRotation());
    }
    // An old node that is not in a tree has no place to hand over, so only the list entry changes.
    if (Node* parent = old->getParent()) {
        parent->addChild(node, old->getLocalZOrder(), old->getTag());
        old->removeFromParentAndCleanup(true);
    }
    subNodes.replace(static_cast<size_t>(index), node);
}

// Takes the node out of the tree and drops its name. Descendants that were registered themselves
// keep their entries, and the lists still hold them.
void RVLayerJson::removeSubNode(const char* name, bool cleanup) {
    const int index = getSubNodeIndexByKey(name);
    if (index < 0) return;
    // Holds the node while it is detached and its entry is erased.
    stage::RefPtr<Node> node(subNodes.at(static_cast<size_t>(index)));
    node->removeFromParentAndCleanup(cleanup);
    // Both lists lose the same index, so they stay parallel. Later entries move down by one: after
    // removing index 2, the former 3 is the new 2, and indices obtained earlier must be looked up
    // again.
    subNodeKeys.erase(subNodeKeys.begin() + index);
    subNodes.erase(static_cast<size_t>(index));
}

void RVLayerJson::setSubNodeOnClick(const char* name, stage::Ref* target, SEL_RVTouchHandler handler,
                                    int effect, int priority, bool swallow) {
    RVBase* base = RVBase::convertToRVBase(getSubNodeByKey(name));
    if (base == nullptr) return;
    base->setOnClick(target, handler);
    // 0 turns the click movement off and 1 selects the default one; any other value leaves the
    // node's current effect as it is.
    if (effect == 0) {
        base->noClickMoveEffect();
    } else if (effect == 1) {
        base->defaultClickMoveEffect();
    }
    base->swallowTouches = swallow;
    base->setNewTouchPriority(priority);
}

// ---------------------------------------------------------------- animations

void RVLayerJson::readAllJsonAnimation(kp::Json* animation) {
    if (animation == nullptr || animation->type != kp::Json_Object) return;
    // Names in the animations are resolved through the registered nodes, so the widget tree must
    // have been read before this runs. For a duplicate name the first registered node is the one
    // animated.
    animations.readAllJsonAnimation(animation, [this](const char* name) { return getSubNodeByKey(name); });
}

void RVLayerJson::playAnimation(const char* name, bool stopAllFirst) {
    // The map takes a std::string, which must not be built from a null pointer, so null is stopped
    // here; the other calls by name below do the same.
    if (name != nullptr) animations.playAnimation(name, stopAllFirst);
}

void RVLayerJson::playAllAnimation(bool stopAllFirst) { animations.playAllAnimation(stopAllFirst); }

void RVLayerJson::stopAnimation(const char* name) {
    if (name != nullptr) animations.stopAnimation(name);
}

void RVLayerJson::stopAllAnimation() { animations.stopAllAnimation(); }

bool RVLayerJson::isAnimationPlaying(const char* name) const {
    return name != nullptr && animations.isAnimationPlaying(name);
}

bool RVLayerJson::isAnimationLoop(const char* name) const {
    return name != nullptr && animations.isAnimationLoop(name);
}

float RVLayerJson::getAnimationDuration(const char* name) const {
    // A null name answers 0, just as an unknown one does, so 0 does not prove that the animation
    // exists.
    return name != nullptr ? animations.getAnimationDuration(name) : 0.0f;
}
