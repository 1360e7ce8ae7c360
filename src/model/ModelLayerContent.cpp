// Choosing items: the operating sprites of a category, loading an item by
// makeup mode, the coexist and mutex rules and the tapped-in content.
#include <cmath>
#include <string>

#include "app/DNGlobal.h"
#include "framework/drawing/RVCanvas.h"
#include "framework/drawing/RVPen.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/nodes/RVLayer.h"
#include "framework/nodes/RVSprite.h"
#include "framework/utils/RVUtils.h"
#include "model/FlowerPointLayer.h"
#include "model/GeometryLayer.h"
#include "model/ModelLayer.h"
#include "model/NailPicture.h"
#include "stage/base/Log.h"
#include "stage/base/StringFormat.h"
#include "stage/nodes/RenderTexture.h"
#include "stage/particles/ParticleSystem.h"
#include "stage/render/Texture2D.h"

namespace {

// This name has two uses: in a mutex rule it stands for the nails' content layers, and in the
// finger layout it is the key of the nail shape that clips pictures.
constexpr const char* kNailContentName = "finger_nail";
constexpr float kStickerScale = 0.7f;
/// Stickers land at (r1 - 100, r2), r1 and r2 random in 0 to 199.
constexpr int kStickerSpread = 200;
constexpr float kBraceletSparkleOffset = 200;

}  // namespace

// Anything but "finger", including null and "shared_layer", falls through to the hand layout.
RVLayerJson* ModelLayer::layoutForLayerType(const char* layerType) const {
    return std::string(layerType ? layerType : "") == "finger" ? fingerLayout : handLayout;
}

// The result depends on the page for shared categories: the hand page yields one sprite per nail,
// any other page just the current nail's. Callers that act on the result, such as the mutex rule,
// therefore reach different nails depending on when they run.
stage::Vector<RVSprite*> ModelLayer::getCategoryOperatingSprites(const char* name) {
    stage::Vector<RVSprite*> sprites;
    CategoryInfo* category = getCategoryInfo(name);
    if (!category) return sprites;
    if (std::string(category->layerTypeText()) == "shared_layer") {
        if (page == kPageHand) {
            for (SharedLayerInfo* info : sharedLayers) {
                if (RVSprite* sprite = info->categorySprites.at(name)) sprites.pushBack(sprite);
            }
        } else if (SharedLayerInfo* info = getCurrentSharedLayer()) {
            if (RVSprite* sprite = info->categorySprites.at(name)) sprites.pushBack(sprite);
        }
        return sprites;
    }
    RVLayerJson* layout = layoutForLayerType(category->layerTypeText());
    // A sprite stored under the plain name wins over numbered ones. Otherwise the keys name#1 to
    // name#5 are tried and gaps are left out, so an index in the result is not the number in the
    // key: with just "x#2" and "x#4" present, they come back at 0 and 1.
    if (RVSprite* exact = layout->getSubSpriteByKey(name)) {
        sprites.pushBack(exact);
        return sprites;
    }
    for (int i = 1; i <= 5; ++i) {
        std::string key = stage::formatString("%s#%i", name, i);
        if (RVSprite* sprite = layout->getSubSpriteByKey(key.c_str())) sprites.pushBack(sprite);
    }
    return sprites;
}

GeometryLayer* ModelLayer::getCurrentGeoLayer() const {
    if (page != kPageFinger || !curCategoryName) return nullptr;
    SharedLayerInfo* info = getCurrentSharedLayer();
    return info ? info->geometryLayer : nullptr;
}

FlowerPointLayer* ModelLayer::getCurFlowerLayer() const {
    if (page != kPageFinger || !curCategoryName) return nullptr;
    SharedLayerInfo* info = getCurrentSharedLayer();
    return info ? info->flowerLayer : nullptr;
}

void ModelLayer::makeCanvasDrawDisable() {
    for (SharedLayerInfo* info : sharedLayers) {
        if (info->canvas) info->canvas->setTouchDrawEnabled(false, false, false, false);
    }
}

// ---------------------------------------------------------------- choosing an item

void ModelLayer::switchItem(const char* category, const char* theme, const char* item) {
    CategoryInfo* info = getCategoryInfo(category);
    if (!info || !theme || !item) return;
    // The arguments may point into strings this call replaces.
    const std::string name = category, themeName = theme, file = item;
    // The order matters. Loading a shared category makes the content layers visible, and the mutex
    // rule may have to hide them again, so it runs last.
    loadContent(name.c_str(), themeName.c_str(), file.c_str());
    // In a category that can be cancelled, "001.png" means taking the item off, so whatever the
    // mutex rule names comes back. Any other file hides it: "005.png" gives show = false.
    bool show = file == "001.png" && info->getCancelAble();
    defaultSwitchCategoryCoexist(name.c_str(), themeName.c_str(), file.c_str());
    defaultSwitchCategoryMutex(name.c_str(), show);
    if (page == kPageFinger) setOwnDesign(true);
    // Click content has only been remembered at this point; changeImgByClickContent reports it
    // once the player has tapped a place for it.
    if (delegate && info->getMakeupMode() != kMakeupModeClickContent)
        delegate->modelLayerEndSwitchItem(this, name.c_str());
}

// A rule such as "a#b" loads the same theme and item into a and b. It goes through loadContent
// rather than switchItem, so the partners' own rules are not followed and two categories may name
// each other without endless recursion.
void ModelLayer::defaultSwitchCategoryCoexist(const char* category, const char* theme, const char* item) {
    if (!category) return;
    std::string rule = getRelationship(std::string("coexist_") + category);
    // A missing rule comes back as "", and texts of one or two characters are treated as no rule
    // as well.
    if (rule.size() < 3) return;
    for (stage::String* name : DNGlobal::stringSeparatorByString(rule.c_str(), "#")) {
        loadContent(name->getCString(), theme, item);
    }
}

void ModelLayer::defaultSwitchCategoryMutex(const char* category, bool show) {
    if (!category) return;
    std::string rule = getRelationship(std::string("mutex_") + category);
    if (rule.size() < 3) return;
    for (stage::String* name : DNGlobal::stringSeparatorByString(rule.c_str(), "#")) {
        // The nail entry switches the whole content layer of every nail, and with it the painting,
        // stickers and dots, whichever page is shown. Other names switch just their operating
        // sprites.
        if (name->getString() == kNailContentName) {
            for (SharedLayerInfo* info : sharedLayers) info->contentLayer->setVisible(show);
            continue;
        }
        for (RVSprite* sprite : getCategoryOperatingSprites(name->getCString())) sprite->setVisible(show);
    }
}

// The position is in this layer's own space; both callers convert to it first. Resetting the
// system makes the effect start over even if an earlier burst is still running.
void ModelLayer::restartDress(const stage::Point& position) {
    if (!dressParticle) return;
    dressParticle->setVisible(true);
    dressParticle->setPosition(position);
    dressParticle->resetSystem();
}

void ModelLayer::loadContent(const char* category, const char* theme, const char* item) {
    CategoryInfo* info = getCategoryInfo(category);
    if (!info || !item) return;
    ThemeInfo* themeInfo = info->getTheme(theme);
    // A category without the requested theme falls back to its "common" theme; with neither,
    // nothing is loaded or changed.
    if (!themeInfo) themeInfo = info->getTheme("common");
    if (!themeInfo) return;
    const std::string name = category;

    if (name == "bracelet") {
        stage::Point world = handLayout->convertToWorldSpace(info->getPosition());
        stage::Point at = convertToNodeSpace(world);
        // The sparkle is shifted down and to one side, mirrored by the hand's tag. From (300,
        // 400), tag 1 gives (100, 200) and any other tag gives (500, 200).
        at = at + stage::Point(getTag() == 1 ? -kBraceletSparkleOffset : kBraceletSparkleOffset,
                               -kBraceletSparkleOffset);
        restartDress(at);
    }
    const bool shared = std::string(info->layerTypeText()) == "shared_layer";
    if (shared) {
        // A mutex rule may have hidden the nails, and a new item on a hidden content layer would
        // not be seen.
        for (SharedLayerInfo* nail : sharedLayers) nail->contentLayer->setVisible(true);
    }
    // Touch drawing goes off for every item and comes back on in loadPen alone, so choosing a
    // sticker after a pen cannot leave the canvas painting.
    makeCanvasDrawDisable();

    std::string path;
    // The first background follows the hand's current theme rather than the theme passed in, which
    // serves only when no current theme is set. With "wedding" current, the path is
    // game/kits/bg/wedding/001.png.
    if (name == "bg" && std::string(item) == "001.png") {
        const char* current = curThemeName ? curThemeName->getCString() : (theme ? theme : "");
        path = stage::formatString("game/kits/bg/%s/001.png", current);
    } else {
        // Directory and item are joined without a separator, so the configured directory has to
        // end in a slash.
        path = std::string(themeInfo->getContentDirectory() ? themeInfo->getContentDirectory()->getCString()
                                                            : "") +
               item;
    }
    // The path is recorded before the mode is looked at, because for click content this is the
    // whole effect: the later tap reads the file from here.
    info->setSpriteFileName(stage::String::create(path));

    switch (info->getMakeupMode()) {
        case kMakeupModeSwitchImage:
            for (RVSprite* sprite : getCategoryOperatingSprites(category)) {
                sprite->setVisible(true);
                sprite->loadSpriteTexture(path, false);
            }
            break;
        case kMakeupModeGeometry: {
            SharedLayerInfo* nail = getCurrentSharedLayer();
            GeometryLayer* layer = nail ? nail->geometryLayer : nullptr;
            if (!layer) break;
            layer->touchActive = true;
            RVSprite* sticker = RVSprite::create(path);
            if (!sticker) {
                stage::log(stage::kLogWarn, "ModelLayer", "loadContent: sticker %s does not load",
                           path.c_str());
                break;
            }
            sticker->setScale(kStickerScale);
            int r1 = RVUtils::randomInt(kStickerSpread);
            int r2 = RVUtils::randomInt(kStickerSpread);
            // With r1 = 30 and r2 = 150 the sticker lands at (-70, 150); x covers -100 to 99 and y
            // covers 0 to 199.
            sticker->setPosition(static_cast<float>(r1 - kStickerSpread / 2), static_cast<float>(r2));
            layer->addChild(sticker);
            break;
        }
        case kMakeupModeDraw:
            if (page == kPageFinger) loadPen(info, path);
            break;
        case kMakeupModeClipSprite:
            if (shared) loadClipSprite(info, path);
            break;
        default:
            // Click content waits for a tap; dots are chosen through the dot layer.
            break;
    }
}

void ModelLayer::loadPen(CategoryInfo* category, const std::string& path) {
    SharedLayerInfo* nail = getCurrentSharedLayer();
    if (!nail || !nail->canvas) return;
    setPenLayerVisible(true, true);
    nail->canvas->setTouchDrawEnabled(true, false, false, false);
    RVPen* pen = RVPen::create(path.c_str());
    if (!pen) {
        stage::log(stage::kLogWarn, "ModelLayer", "loadContent: pen %s does not load", path.c_str());
        return;
    }
    if (category->getPenAutoRotate()) pen->setRandomPenRotate(true, 360);
    // Step and size grow with the same factor, so the spacing of the dabs keeps pace with their
    // width. The cast drops the fraction: a step of 10 at factor 0.15 becomes 1.
    pen->setDrawStep(static_cast<int>(static_cast<float>(category->getDrawStep()) * penSizeFactor));
    pen->setPenSize(category->getPenScale() * penSizeFactor, 0);
    pen->setPenOpacity(static_cast<unsigned char>(category->getPenOpacity() & 255), 0);
    nail->canvas->setPen(pen);
}

void ModelLayer::loadClipSprite(CategoryInfo* category, const std::string& path) {
    SharedLayerInfo* nail = getCurrentSharedLayer();
    RVSprite* target = nail ? nail->categorySprites.at(category->nameText()) : nullptr;
    if (!target) return;
    target->setVisible(true);
    // showPage sets the clip sprite when a nail is enlarged; before that the finger layout's own
    // nail shape is used.
    RVSprite* shape = clipSprite ? clipSprite : fingerLayout->getSubSpriteByKey(kNailContentName);
    stage::Sprite* picture = stage::Sprite::create(path);
    if (!shape || !picture) {
        stage::log(stage::kLogWarn, "ModelLayer", "loadContent: %s cannot be clipped to the nail",
                   path.c_str());
        return;
    }
    // 1. the picture hangs from the nail's top centre; the nail's alpha masks it
    stage::Size size = shape->getContentSize();
    // The texture is exactly as large as the nail, so for a nail of 100 by 160 the picture's top
    // centre sits at (50, 160). A wider picture is cut at both sides, a taller one at the bottom.
    picture->setAnchorPoint(stage::Point(0.5f, 1));
    picture->setPosition(size.width * 0.5f, size.height);
    stage::RenderTexture* render =
        stage::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!render) return;
    // The picture has to be drawn before the mask, since the mask works on what is already in the
    // texture. Clearing to transparent keeps everything outside the picture empty.
    render->beginWithClear(0, 0, 0, 0);
    nail_picture::draw(picture);
    nail_picture::mask(shape, stage::Point(size.width * 0.5f, 0));
    render->end();

    // 2. the nail sprite shows the clipped picture, its top centre on the nail's
    render->getTexture()->setAntiAliasTexParameters();
    target->initWithTexture(render->getTexture());
    // Drawing into a transparent texture leaves colours already multiplied by their alpha, and
    // render textures are stored upside down; hence the premultiplied blending and the vertical
    // flip.
    target->setBlendFunc(stage::BlendFunc::ALPHA_PREMULTIPLIED);
    target->setFlipY(true);
    target->setAnchorPoint(stage::Point(0.5f, 1));
    target->setPosition(nailTopInContent(shape, nail));
}

stage::Point ModelLayer::nailTopInContent(RVSprite* shape, SharedLayerInfo* nail) const {
    stage::Size size = shape->getContentSize();
    // The nail's top centre goes through world space because the shape and the content layer hang
    // from different parents.
    stage::Point world = shape->convertToWorldSpace(stage::Point(size.width * 0.5f, size.height));
    if (nail->contentLayer->getParent() == nail->fingerParent)
        return nail->contentLayer->convertToNodeSpace(world);
    // On the hand page the content layer is placed elsewhere; its own space is
    // still the finger page's, so go through the finger parent and undo the
    // finger placement.
    stage::Point p = nail->fingerParent->convertToNodeSpace(world) - nail->fingerPosition;
    float radians = nail->fingerRotation * 3.14159265f / 180.0f;
    float c = std::cos(radians), s = std::sin(radians);
    // The rotation is clockwise; undo it counter-clockwise.
    stage::Point unrotated(p.x * c - p.y * s, p.x * s + p.y * c);
    // A finger scale of zero counts as 1, which avoids a division by zero.
    float scale = nail->fingerScale != 0 ? nail->fingerScale : 1;
    return unrotated / scale;
}

// ---------------------------------------------------------------- tapped-in content

void ModelLayer::changeImgByClickContent(stage::Node* node, void* /*data*/) {
    // The tapped node is an area that attachTouchEvents registered under its sprite's key plus
    // "_rect". From "rings#2_rect" the part before "#" gives the category "rings", and removing
    // "_rect" gives the sprite key "rings#2".
    const char* key = handLayout->getSubKeyByNode(node);
    if (!key) return;
    stage::Vector<stage::String*> pieces = DNGlobal::stringSeparatorByString(key, "#");
    if (pieces.empty() || !curCategoryName) return;
    const std::string name = pieces.at(0)->getString();
    // Areas of several categories can be active at once; a tap counts only for the category
    // currently chosen.
    if (name != curCategoryName->getString()) return;
    CategoryInfo* category = getCategoryInfo(name.c_str());
    if (!category) return;
    std::string spriteKey = key;
    size_t rect = spriteKey.find("_rect");
    if (rect != std::string::npos) spriteKey.erase(rect, 5);
    RVSprite* sprite = handLayout->getSubSpriteByKey(spriteKey.c_str());
    // The file name was stored by loadContent, so a tap before any item of the category was chosen
    // does nothing.
    if (!sprite || !category->getSpriteFileName()) return;
    sprite->setVisible(true);
    sprite->loadSpriteTexture(category->getSpriteFileName()->getString(), false);
    if (delegate) delegate->modelLayerEndSwitchItem(this, name.c_str());
    RVUtils::playEffect("diamond");
    // The sprite's centre is converted through world space, as restartDress expects a point in
    // this layer's space.
    restartDress(convertToNodeSpace(sprite->convertToWorldSpace(
        stage::Point(sprite->getContentSize().width / 2, sprite->getContentSize().height / 2))));
}

// ---------------------------------------------------------------- stickers and dots

void ModelLayer::opertingGeoLayerSprites(int command) {
    if (page != kPageFinger) return;
    SharedLayerInfo* nail = getCurrentSharedLayer();
    GeometryLayer* layer = nail ? nail->geometryLayer : nullptr;
    if (!layer) return;
    switch (command) {
        case 2:
            layer->ccwRotateCurrentOperatingSprites();
            break;
        case 3:
            layer->zoominCurrentOperatingSprites();
            break;
        case 4:
            layer->zoomoutCurrentOperatingSprites();
            break;
        case 5:
            layer->cwCurrentOperatingSprites();
            break;
        case 6:
            layer->delteCurrentOperatingSprites();
            break;
        default:
            break;
    }
}

void ModelLayer::setFlowerPrintImage(const char* file) {
    if (page != kPageFinger) return;
    SharedLayerInfo* nail = getCurrentSharedLayer();
    if (!nail || !nail->flowerLayer) return;
    nail->flowerLayer->addPointFlowerWithImg(file);
    // Choosing "none" (a null file) also marks the hand as having its own design; without a dot
    // layer the mark stays unchanged.
    setOwnDesign(true);
}

const char* ModelLayer::getCurFlowerImgFile() const {
    if (page != kPageFinger) return nullptr;
    SharedLayerInfo* nail = getCurrentSharedLayer();
    return nail && nail->flowerLayer ? nail->flowerLayer->getFlowerFile() : nullptr;
}
