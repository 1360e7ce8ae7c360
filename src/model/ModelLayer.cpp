// Set-up of a hand: the configuration, the two layouts, the nail records and
// the per-nail content layers.
#include "model/ModelLayer.h"

#include "app/DNGlobal.h"
#include "app/GameApplication.h"
#include "framework/drawing/RVCanvas.h"
#include "framework/drawing/RVPen.h"
#include "framework/drawing/RVUndoImageArray.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/nodes/RVLayer.h"
#include "framework/nodes/RVSprite.h"
#include "framework/utils/RVUtils.h"
#include "model/FlowerPointLayer.h"
#include "model/GeometryLayer.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/base/StringFormat.h"
#include "stage/core/Director.h"
#include "stage/input/Touch.h"
#include "stage/nodes/RenderTexture.h"
#include "stage/nodes/Sprite.h"
#include "stage/particles/ParticleSystem.h"
#include "stage/render/Texture2D.h"
#include "stage/services/PropertyList.h"

namespace {

RVUndoImageArray* s_undoTexturePool = nullptr;  // retained for the life of the process

constexpr int kHandLayoutZ = 2;
constexpr int kFingerLayoutZ = 3;
constexpr int kFlowerLayerZ = 65;
constexpr int kParticleZ = 8000;
constexpr float kPenLayerHiddenX = -200;
// One step ahead of the panel's own priority: the panel swallows touches, so a pen dot lying on it
// has to be asked first.
constexpr int kPenPriority = -101;
constexpr int kPenLayerPriority = -100;
// The chosen pen size is marked by a halo behind its dot: the widest dot's
// own picture, a quarter larger and see-through, in whatever colours the
// theme gives the dots. It stays inside the slider and clear of the next
// size's dot.
constexpr float kPenMarkScale = 1.25f;
constexpr uint8_t kPenMarkOpacity = 160;
constexpr int kPenMarkZ = -1;

// Adds a stopped, invisible effect to `parent`, ready to be started later. Returns null when the
// file does not load, so users of the result have to check it.
stage::ParticleSystem* makeParticle(const char* file, stage::Node* parent) {
    stage::ParticleSystem* particle = stage::ParticleSystem::create(file);
    if (!particle) {
        stage::log(stage::kLogWarn, "ModelLayer", "particle %s is missing", file);
        return nullptr;
    }
    particle->setVisible(false);
    particle->stopSystem();
    parent->addChild(particle, kParticleZ);
    return particle;
}

/// Where a placeholder stands; without one, scale 1 in `fallback`.
void recordPlaceholder(stage::Node* placeholder, stage::Node* fallback, stage::Point& position,
                       float& rotation, float& scale, int& z, stage::Node*& parent) {
    position = placeholder ? placeholder->getPosition() : stage::Point();
    rotation = placeholder ? placeholder->getRotation() : 0;
    scale = placeholder ? placeholder->getScale() : 1;
    z = placeholder ? placeholder->getLocalZOrder() : 0;
    // The values are copied out and the parent, not the placeholder, is remembered, so the record
    // stays usable once the placeholder is removed.
    parent = placeholder && placeholder->getParent() ? placeholder->getParent() : fallback;
}

}  // namespace

// Null until the first ModelLayer has been constructed.
RVUndoImageArray* ModelLayer::getUndoTexturePool() { return s_undoTexturePool; }

ModelLayer* ModelLayer::create(const char* handJson, const char* fingerJson, const char* config,
                               ModelLayerDelegate* delegate) {
    return stage::makeAutoreleased(
        new ModelLayer(), [&](ModelLayer* m) { return m->init(handJson, fingerJson, config, delegate); });
}

ModelLayer::ModelLayer() {
    // The first hand builds the pool and later ones share it. The extra retain keeps it from going
    // away with the hand that created it.
    if (!s_undoTexturePool) {
        s_undoTexturePool = RVUndoImageArray::create();
        s_undoTexturePool->retain();
    }
    RVUtils::randomize();
}

ModelLayer::~ModelLayer() {
    // A late answer to the nail-suit question must not reach this layer.
    RVUtils::cancelActionCallback(this);
    if (heldTouch) heldTouch->release();
    if (penMark) penMark->release();
    // The cast picks the stage::String overload; a bare nullptr would fit the const char* one
    // equally well and not compile. Setting null releases the name still held.
    setCurThemeName(static_cast<stage::String*>(nullptr));
    setCurCategoryName(static_cast<stage::String*>(nullptr));
}

bool ModelLayer::init(const char* handJson, const char* fingerJson, const char* config,
                      ModelLayerDelegate* d) {
    if (!stage::Layer::init()) return false;
    delegate = d;
    // The order of these steps matters. The nail records need both layouts, and
    // analysisOpertingSprites needs the categories from the configuration, the layouts and the
    // records. The page is shown only when all content layers are filled.
    initConfig(config);
    initJsonLayer(handJson, fingerJson);
    attachTouchEvents();
    initSharedLayer();
    analysisOpertingSprites();
    showPage(kPageHand, 1);
    paintParticle = makeParticle("particles/paint.plist", this);
    dressParticle = makeParticle("particles/dress.plist", this);
    return true;
}

// ---------------------------------------------------------------- accessors

void ModelLayer::setCurThemeName(stage::String* name) {
    if (name == curThemeName) return;
    // The new name is retained before the old one is released; passing the name already held
    // returns above and leaves its count alone.
    if (name) name->retain();
    if (curThemeName) curThemeName->release();
    curThemeName = name;
}

void ModelLayer::setCurCategoryName(stage::String* name) {
    if (name == curCategoryName) return;
    if (name) name->retain();
    if (curCategoryName) curCategoryName->release();
    curCategoryName = name;
}

void ModelLayer::setCurThemeName(const char* name) {
    // Both branches of the conditional give a stage::String*, so this calls the other overload and
    // does not recurse.
    setCurThemeName(name ? stage::String::create(name) : nullptr);
}

void ModelLayer::setCurCategoryName(const char* name) {
    setCurCategoryName(name ? stage::String::create(name) : nullptr);
}

void ModelLayer::changeCurrentImage(RVSprite* sprite) {
    // Called by the nails' geometry layers, which have this layer as their delegate. A null
    // sprite, sent after the last sticker is deleted, is passed on as it is.
    if (delegate) delegate->changePopImage(sprite);
}

SharedLayerInfo* ModelLayer::getSharedLayer(int nail) const {
    // Nails count from 1 and the list from 0: nail 1 is entry 0, nail 5 is entry 4, while 0 and 6
    // give null.
    if (nail < 1 || nail > static_cast<int>(sharedLayers.size())) return nullptr;
    return sharedLayers.at(static_cast<size_t>(nail - 1));
}

CategoryInfo* ModelLayer::currentCategory() const {
    return curCategoryName ? getCategoryInfo(curCategoryName->getCString()) : nullptr;
}

// ---------------------------------------------------------------- configuration

void ModelLayer::initConfig(const char* path) {
    // Without a path, or with a file that gives nothing, the hand is still built, only with no
    // categories and no rules.
    if (!path) return;
    stage::ValueMap root = stage::PropertyList::dictionaryFromFile(path);
    if (root.empty()) {
        stage::log(stage::kLogWarn, "ModelLayer", "initConfig: %s gives no configuration", path);
        return;
    }
    if (const stage::Value* list = root.find("categories_info");
        list && list->getType() == stage::Value::Type::kArray) {
        for (const stage::Value& entry : list->asValueVector()) {
            // An entry of the wrong type is skipped and the rest of the list is still read.
            if (entry.getType() != stage::Value::Type::kDictionary) continue;
            categories.pushBack(CategoryInfo::cateInfoWithDict(&entry.asValueMap()));
        }
    }
    const stage::Value* rules = root.find("categories_relationship");
    if (!rules || rules->getType() != stage::Value::Type::kDictionary) return;
    // Rules are stored under the kind and the left-hand category. A text "a@b" in the mutex list
    // becomes the key "mutex_a" with the value "b"; in the coexist list the key is "coexist_a".
    for (const char* kind : {"mutex", "coexist"}) {
        const stage::Value* list = rules->asValueMap().find(kind);
        if (!list || list->getType() != stage::Value::Type::kArray) continue;
        for (const stage::Value& rule : list->asValueVector()) {
            std::string text = rule.asString();
            stage::Vector<stage::String*> pieces = DNGlobal::stringSeparatorByString(text.c_str(), "@");
            // A text that does not split into exactly two pieces is dropped without a log line.
            if (pieces.size() != 2) continue;
            // A later rule for the same category replaces an earlier one.
            relationship[std::string(kind) + "_" + pieces.at(0)->getString()] = pieces.at(1)->getString();
        }
    }
}

CategoryInfo* ModelLayer::getCategoryInfo(const char* name) const {
    if (!name) return nullptr;
    // The first category of that name wins, so a duplicate further down the configuration is not
    // found by name. Unknown names give null.
    for (CategoryInfo* category : categories) {
        if (category->getCategoryName() && category->getCategoryName()->getString() == name) return category;
    }
    return nullptr;
}

std::string ModelLayer::getRelationship(const std::string& key) const {
    // Uses find because the index operator would insert an empty entry for a missing key. The key
    // must have the form initConfig builds, such as "mutex_a".
    auto it = relationship.find(key);
    return it == relationship.end() ? std::string() : it->second;
}

// ---------------------------------------------------------------- layouts

void ModelLayer::initJsonLayer(const char* handJson, const char* fingerJson) {
    stage::Size win = stage::Director::getInstance()->getWinSize();
    auto place = [&](RVLayerJson* layout, int z) {
        // A layer normally ignores its anchor when positioned; with that turned off, the centre of
        // the layout lands on the centre of the window and scaling spreads evenly from there.
        layout->ignoreAnchorPointForPosition(false);
        layout->setAnchorPoint(stage::Point(0.5f, 0.5f));
        layout->setPosition(win.width / 2, win.height / 2);
        layout->setScale(TO_SCALE_WIDTH);
        addChild(layout, z);
    };
    handLayout = RVLayerJson::create(handJson ? handJson : "");
    fingerLayout = RVLayerJson::create(fingerJson ? fingerJson : "");
    // A layout that fails to load is replaced by an empty one, so the code after this can use both
    // pointers without checks and only finds the keys missing.
    if (!handLayout) handLayout = RVLayerJson::create();
    if (!fingerLayout) fingerLayout = RVLayerJson::create();
    place(handLayout, kHandLayoutZ);
    place(fingerLayout, kFingerLayoutZ);

    penLayer = fingerLayout->getSubLayerByKey("pen_layer");
    if (!penLayer) {
        stage::log(stage::kLogWarn, "ModelLayer", "initJsonLayer: %s has no pen_layer", fingerJson);
        return;
    }
    // The resting place has to be saved before the panel is moved off to the left; afterwards only
    // the hidden position would be left to save.
    penLayer->saveCurrentPosition();
    penLayer->setPosition(kPenLayerHiddenX, penLayer->getPositionY());
    penLayer->setEnabled(false, false);
    // The panel takes and swallows taps itself, without a click effect, so a tap between the dots
    // does not go through to what lies behind.
    penLayer->clickAble = true;
    penLayer->swallowTouches = true;
    penLayer->clickEffect = false;
    penLayer->touchPriority = kPenLayerPriority;
    for (int i = 1; i <= 6; ++i) {
        // The keys run from pen_001 to pen_006. A missing pen is skipped and the others keep their
        // numbers.
        std::string key = stage::formatString("pen_%03i", i);
        RVSprite* pen = fingerLayout->getSubSpriteByKey(key.c_str());
        if (!pen) continue;
        pen->setOnClick(this, rvtouch_selector(ModelLayer::setPenSize));
        pen->defaultClickMoveEffect();
        pen->touchPriority = kPenPriority;
        // The tag is the size number, the same 1 to 6 that chosenPenTag returns and markPenSize
        // takes.
        pen->setTag(i);
    }
    penMark = stage::Sprite::create();
    if (!penMark) return;
    // This layer keeps its own reference because markPenSize takes the mark off one pen before
    // adding it to the next, and in between no parent holds it. The destructor releases it.
    penMark->retain();
    penMark->setScale(kPenMarkScale);
    penMark->setOpacity(kPenMarkOpacity);
    markPenSize(chosenPenTag());
}

int ModelLayer::chosenPenTag() const {
    for (int i = 1; i <= 6; ++i) {
        // An exact comparison, so only a factor taken unchanged from the table is recognised: the
        // third entry gives tag 3. Any other value counts as pen 4.
        if (kPenSizeFactors[i - 1] == penSizeFactor) return i;
    }
    return 4;
}

void ModelLayer::markPenSize(int tag) {
    RVSprite* pen = fingerLayout->getSubSpriteByKey(stage::formatString("pen_%03i", tag).c_str());
    RVSprite* widest = fingerLayout->getSubSpriteByKey("pen_006");
    // With any of the pieces missing the mark stays where it was.
    if (!penMark || !pen || !widest || !widest->getTexture()) return;
    penMark->setTexture(widest->getTexture());
    // The rectangle has to follow the texture, since the dot's picture may be only a part of it.
    penMark->setTextureRect(widest->getTextureRect());
    // A child behind the sprite's own picture: it slides with the panel and
    // goes with it before a snapshot.
    if (penMark->getParent() != pen) {
        // Removed without clean-up, because the mark is about to be used again under another pen.
        penMark->removeFromParentAndCleanup(false);
        pen->addChild(penMark, kPenMarkZ);
    }
    // The position is in the pen's own coordinates: on a dot of 40 by 40 the mark sits at (20,
    // 20), wherever the panel is.
    const stage::Size size = pen->getContentSize();
    penMark->setPosition(size.width / 2, size.height / 2);
}

void ModelLayer::initSharedLayer() {
    // The finger page has a single placeholder that all five nails share, while the hand page has
    // one for each nail, shared_layer#1 to shared_layer#5. A missing one is logged and its default
    // values are recorded, so there are always five records.
    RVLayer* finger = fingerLayout->getSubLayerByKey("shared_layer");
    if (!finger)
        stage::log(stage::kLogWarn, "ModelLayer", "initSharedLayer: the finger page has no shared_layer");
    for (int i = 1; i <= 5; ++i) {
        SharedLayerInfo* info = SharedLayerInfo::create();
        std::string key = stage::formatString("shared_layer#%i", i);
        RVLayer* hand = handLayout->getSubLayerByKey(key.c_str());
        if (!hand)
            stage::log(stage::kLogWarn, "ModelLayer", "initSharedLayer: the hand page has no %s",
                       key.c_str());
        recordPlaceholder(hand, handLayout, info->handPosition, info->handRotation, info->handScale,
                          info->handZOrder, info->handParent);
        recordPlaceholder(finger, fingerLayout, info->fingerPosition, info->fingerRotation, info->fingerScale,
                          info->fingerZOrder, info->fingerParent);

        // The content layer takes its properties from the finger placeholder but starts out on the
        // hand page, at the z-order of the nail's own placeholder there.
        info->contentLayer = RVLayer::create();
        if (finger) RVBase::copyProperties(finger, info->contentLayer, false);
        info->handParent->addChild(info->contentLayer, info->handZOrder);
        sharedLayers.pushBack(info);
        // The hand placeholder can go now that its values are recorded and the content layer
        // stands in its parent.
        if (hand) handLayout->removeSubNode(key.c_str(), true);
    }
}

// Fills the content layer of every nail from the categories. A category whose layer type is
// "shared_layer" gets, by its makeup mode, a sticker layer, a canvas, a dot layer or a plain
// sprite on each nail. Templates come from the finger page. It must run after initConfig and
// initSharedLayer, and it ends by removing the finger placeholder.
void ModelLayer::analysisOpertingSprites() {
    RVSprite* nail = fingerLayout->getSubSpriteByKey("finger_nail");
    RVLayer* draw = fingerLayout->getSubLayerByKey("draw");
    stage::Size drawSize = draw ? draw->getContentSize() : stage::Size();
    // The paint area's position is taken as its lower left corner: at (100, 50) with a size of 200
    // by 300 its centre is (200, 200). The canvas and its texture are anchored at their middle and
    // need this point.
    stage::Point drawCentre =
        draw ? draw->getPosition() + stage::Point(drawSize.width / 2, drawSize.height / 2) : stage::Point();
    int drawZ = draw ? draw->getLocalZOrder() : 0;
    // Where the nail stands inside the paint area: the composition draws the
    // nail shape there under the painting.
    if (nail && draw) nailInDraw = nail->getPosition() - draw->getPosition();
    // Fractions are cut off. Without a paint area both are 0, and the size check below then leaves
    // the nails without a canvas.
    int width = static_cast<int>(drawSize.width);
    int height = static_cast<int>(drawSize.height);

    for (CategoryInfo* category : categories) {
        int mode = category->getMakeupMode();
        if (mode == kMakeupModeSwitchImage || mode == kMakeupModeClickContent) {
            stage::Vector<RVSprite*> sprites = getCategoryOperatingSprites(category->nameText());
            // The first operating sprite stands for the whole category; with none, the category
            // keeps the position it had.
            if (!sprites.empty()) category->setPosition(sprites.at(0)->getPosition());
        }
        // Other categories need nothing on the nails themselves, so only their position was
        // recorded.
        if (std::string(category->layerTypeText()) != "shared_layer") continue;
        RVSprite* templ = fingerLayout->getSubSpriteByKey(category->nameText());
        for (SharedLayerInfo* info : sharedLayers) {
            switch (mode) {
                case kMakeupModeGeometry:
                    // Each nail has one sticker layer however many geometry categories there are.
                    // The first such category in the configuration creates it and decides its
                    // place; canvas and dot layer follow the same rule.
                    if (!info->geometryLayer) {
                        GeometryLayer* layer = GeometryLayer::create();
                        layer->setDelegate(this);
                        if (templ) {
                            // Runs before the layer is added, since the z-order copied here is the
                            // one passed to addChild below.
                            saveCateInfoGeometryAttribute(templ, layer, category);
                        } else {
                            layer->setPosition(category->getPosition());
                        }
                        info->contentLayer->addChild(layer, layer->getLocalZOrder());
                        info->geometryLayer = layer;
                    }
                    break;
                case kMakeupModeDraw:
                    if (!info->canvas && width > 0 && height > 0) {
                        RVCanvas* canvas = RVCanvas::create();
                        canvas->setSwallowsTouches(false);
                        canvas->setCanvasSize(width, height);
                        canvas->ignoreAnchorPointForPosition(false);
                        canvas->setAnchorPoint(stage::Point(0.5f, 0.5f));
                        canvas->setPosition(drawCentre);
                        // Every canvas draws its undo images from the one pool shared by all
                        // hands.
                        canvas->enableUndo(true, kUndoDepth, s_undoTexturePool);
                        // The painting keeps only where the picture below it is opaque.
                        canvas->getCanvasSprite()->setBlendFunc(
                            stage::BlendFunc{stage::kBlendDstAlpha, stage::kBlendZero});
                        // The canvas starts hidden and with drawing switched off. The handlers are
                        // already connected, so nothing has to be wired again when painting is
                        // turned on.
                        canvas->setVisible(false);
                        canvas->setOnTouchDrawBegan(this, callfuncND_selector(ModelLayer::drawBegin));
                        canvas->setOnTouchDrawing(this, callfuncND_selector(ModelLayer::drawing));
                        canvas->setOnTouchDrawEnd(this, callfuncND_selector(ModelLayer::drawEnd));
                        canvas->setTouchDrawEnabled(false, false, false, false);
                        canvas->setTouchDrawOutside(false);
                        canvas->setPen(RVPen::create("dotGray.png"));
                        // Drawn at the paint area's own depth; the render texture of the same size
                        // and centre goes one step above and covers it exactly.
                        info->contentLayer->addChild(canvas, drawZ);
                        info->canvas = canvas;
                        stage::RenderTexture* texture = stage::RenderTexture::create(width, height);
                        // If the texture cannot be created the nail still has its canvas, so code
                        // that uses canvasTexture must allow for its absence.
                        if (texture) {
                            texture->setPosition(drawCentre);
                            texture->getTexture()->setAntiAliasTexParameters();
                            info->contentLayer->addChild(texture, drawZ + 1);
                            info->canvasTexture = texture;
                        }
                    }
                    break;
                case kMakeupModeFlowerPrint:
                    if (!info->flowerLayer) {
                        FlowerPointLayer* layer = FlowerPointLayer::create();
                        info->contentLayer->addChild(layer, kFlowerLayerZ);
                        layer->ignoreAnchorPointForPosition(false);
                        // Anchor and position are copied together, so that the dot layer is pinned
                        // at the same point as the nail picture. Without a nail picture it keeps
                        // its defaults.
                        if (nail) {
                            layer->setAnchorPoint(nail->getAnchorPoint());
                            layer->setPosition(nail->getPosition());
                        }
                        info->flowerLayer = layer;
                    }
                    break;
                // Every remaining mode gets a sprite of its own on each nail, stored under the
                // category's name, so one nail can change its picture without touching the others.
                default: {
                    RVSprite* sprite = nullptr;
                    if (templ) sprite = dynamic_cast<RVSprite*>(templ->clone(true, true));
                    int z = templ ? templ->getLocalZOrder() : 0;
                    // Without a template, or when the clone is no RVSprite, an empty sprite takes
                    // its place, so the lookup by category name still finds one on every nail.
                    if (!sprite) sprite = RVSprite::create();
                    info->contentLayer->addChild(sprite, z);
                    info->categorySprites.insert(category->nameText(), sprite);
                    break;
                }
            }
        }
    }
    // Left until the end: its place was copied into the records by initSharedLayer, and each
    // fingerParent points at its parent, which remains.
    fingerLayout->removeSubNode("shared_layer", true);
}

void ModelLayer::saveCateInfoGeometryAttribute(stage::Node* templateNode, stage::Node* target,
                                               CategoryInfo* category) {
    // The target takes over the template's place first, and the category then reads it back from
    // the target. Without a template the category therefore records the target's own values;
    // without a category only the target changes.
    if (templateNode && target) {
        target->setPosition(templateNode->getPosition());
        target->setScale(templateNode->getScale());
        target->setLocalZOrder(templateNode->getLocalZOrder());
        target->setRotation(templateNode->getRotation());
    }
    if (category && target) {
        category->setPosition(target->getPosition());
        category->setScale(target->getScale());
        category->setRotation(target->getRotation());
        category->setZorder(target->getLocalZOrder());
    }
}
