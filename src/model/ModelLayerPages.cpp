// The pages of a hand: the tap regions, turning between the hand and the
// enlarged nail, the nail-suit question, applying a nail's design to all
// nails or a hand's to the other hand, clearing and resetting.
#include <string>

#include "app/DNGlobal.h"
#include "framework/drawing/RVCanvas.h"
#include "framework/drawing/RVUndoImageArray.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/nodes/RVLayer.h"
#include "framework/nodes/RVSprite.h"
#include "framework/utils/RVUtils.h"
#include "model/FlowerPointLayer.h"
#include "model/GeometryLayer.h"
#include "model/ModelLayer.h"
#include "model/NailPicture.h"
#include "stage/base/RefPtr.h"
#include "stage/base/StringFormat.h"
#include "stage/nodes/RenderTexture.h"
#include "stage/render/TextureCache.h"

namespace {

constexpr int kControlLayerPriority = 90;
constexpr const char* kOwnNailQuestion =
    "If you want to design your own nails, these nail stickers will be lost.";

/// A tap area answers touches over its own rectangle.
void makeTapArea(RVLayer* area) {
    area->setCustomizeTouchRect(
        stage::Rect(0, 0, area->getContentSize().width, area->getContentSize().height), true);
    area->setVisible(true);
    area->clickAble = true;
}

/// Moves a content layer to another parent; removing it stops its actions.
void moveContent(RVLayer* content, stage::Node* parent, int z) {
    // Removing the content drops the old parent's reference. This one keeps the layer alive until
    // the new parent has taken its own.
    stage::RefPtr<RVLayer> keep(content);
    content->removeFromParentAndCleanup(true);
    parent->addChild(content, z);
}

}  // namespace

void ModelLayer::attachTouchEvents() {
    for (CategoryInfo* category : categories) {
        if (category->getMakeupMode() != kMakeupModeClickContent) continue;
        for (RVSprite* sprite : getCategoryOperatingSprites(category->nameText())) {
            // Sprites that do not belong to the hand layout have no key here and are passed over.
            const char* key = handLayout->getSubKeyByNode(sprite);
            if (!key) continue;
            std::string areaKey = std::string(key) + "_rect";
            sprite->setVisible(true);
            // The placeholder keeps the sprite present but unfilled until changeImgByClickContent
            // loads the chosen picture into it.
            sprite->loadSpriteTexture(RVSprite::kPlaceholderFile, false);
            RVLayer* area = handLayout->getSubLayerByKey(areaKey.c_str());
            if (!area) continue;
            makeTapArea(area);
            area->setOnClick(this, rvtouch_selector(ModelLayer::changeImgByClickContent));
        }
    }
    for (int i = 1; i <= 5; ++i) {
        std::string key = stage::formatString("click_rect_%i", i);
        RVLayer* area = handLayout->getSubLayerByKey(key.c_str());
        if (!area) continue;
        makeTapArea(area);
        // The tag carries the nail number, which mayTurnToFingerPage reads back as the nail to
        // enlarge.
        area->setTag(i);
        area->setOnClick(this, rvtouch_selector(ModelLayer::mayTurnToFingerPage));
    }
    // The control layers take whatever nothing in front of them took.
    for (RVLayerJson* layout : {handLayout, fingerLayout}) {
        RVLayer* control = layout->getSubLayerByKey("control_layer");
        if (!control) continue;
        control->clickAble = true;
        control->swallowTouches = true;
        control->touchPriority = kControlLayerPriority;
    }
}

// ---------------------------------------------------------------- pages

void ModelLayer::showPage(_PageType newPage, int nail) {
    // Going from nail 2 straight to nail 4 has no effect; the hand page must be shown in between,
    // which also puts nail 2's content back on the hand.
    if (newPage == page) return;
    // Page and nail are set before anything else because getCurrentSharedLayer and
    // getCategoryOperatingSprites, used below, choose their result by them.
    page = newPage;
    currentFinger = nail;
    if (page == kPageHand) {
        setPenLayerVisible(false, true);
        handLayout->setVisible(true);
        fingerLayout->setVisible(false);
        makeCanvasDrawDisable();
        // All five nails are put back, not just the one that was enlarged, so the hand is complete
        // whatever state it was in. Each content layer becomes visible again and its stickers stop
        // reacting to touches.
        for (SharedLayerInfo* info : sharedLayers) {
            RVLayer* content = info->contentLayer;
            content->setPosition(info->handPosition);
            content->setScale(info->handScale);
            content->setRotation(info->handRotation);
            content->setEnabled(false, true);
            moveContent(content, info->handParent, info->handZOrder);
            content->setVisible(true);
            if (info->geometryLayer) info->geometryLayer->touchActive = false;
        }
    } else if (page == kPageFinger) {
        // The history is shared by all canvases. Its images come from whichever nail was painted
        // before, and an undo must not bring them onto this one.
        if (RVUndoImageArray* pool = getUndoTexturePool()) pool->clear();
        handLayout->setVisible(false);
        fingerLayout->setVisible(true);
        if (SharedLayerInfo* info = getCurrentSharedLayer()) {
            RVLayer* content = info->contentLayer;
            content->setEnabled(true, true);
            content->setPosition(info->fingerPosition);
            content->setScale(info->fingerScale);
            content->setRotation(info->fingerRotation);
            moveContent(content, info->fingerParent, info->fingerZOrder);
            // The page is already the finger page here, so a shared category yields this nail's
            // own shape. It becomes the clip for the dots and, in loadClipSprite, for pictures;
            // without one the finger layout's shape serves.
            stage::Vector<RVSprite*> nails = getCategoryOperatingSprites("finger_nail");
            clipSprite = nails.empty() ? fingerLayout->getSubSpriteByKey("finger_nail") : nails.at(0);
            if (info->flowerLayer && clipSprite) info->flowerLayer->setClipSprite(clipSprite);
            if (info->geometryLayer) info->geometryLayer->touchActive = true;
        }
        if (penLayer && curThemeName) {
            for (stage::Node* child : penLayer->getChildren()) {
                auto* sprite = dynamic_cast<RVSprite*>(child);
                if (!sprite) continue;
                stage::Vector<stage::String*> pieces =
                    DNGlobal::stringSeparatorByString(sprite->getSpriteFileName().c_str(), "/");
                if (pieces.empty()) continue;
                // Only the last part of each path is kept and placed under the current theme's
                // folder: a dot file ending in "/3.png" becomes
                // game/kits/pure_color/wedding/slider/3.png when the theme is "wedding".
                sprite->loadSpriteTexture(
                    stage::formatString("game/kits/pure_color/%s/slider/%s", curThemeName->getCString(),
                                        pieces.back()->getCString()),
                    false);
            }
            markPenSize(chosenPenTag());  // the mark takes the theme's dots too
        }
    }
    if (delegate) delegate->modelLayerTurnedToPage(page);
    // The purge comes last, when the pen dots have already been reloaded, so the pictures they
    // gave up can go while those now shown stay in use.
    stage::TextureCache::getInstance()->removeUnusedTextures();
}

void ModelLayer::mayTurnToFingerPage(stage::Node* node, void* /*data*/) {
    if (!node) return;
    // The nail is remembered before the question is asked, because the reply handler receives just
    // a tag and a text and reads the nail from here.
    currentFinger = node->getTag();
    SharedLayerInfo* fifth = getSharedLayer(5);
    // The mutex rule switches all five content layers together, so the fifth can stand for the
    // whole hand.
    if (!fifth || fifth->contentLayer->isVisible()) {
        RVUtils::playEffect("nail2");
        showPage(kPageFinger, currentFinger);
        return;
    }
    // A nail suit hides the nails: designing them takes it off.
    RVUtils::showMessageYesNo(kOwnNailQuestion, kAlertDesignOwnNail, this,
                              rvcallback_selector(ModelLayer::alertDesignOwnNail));
}

void ModelLayer::alertDesignOwnNail(int tag, const char* reply) {
    if (tag != kAlertDesignOwnNail || !reply || reply[0] != 'Y') return;
    // Cancelling the suit brings the nails back through the mutex rule. This happens while the
    // hand page is still shown, so shared categories are handled on all nails and the hand is not
    // yet marked as an own design.
    switchItem("nail_suit", "wedding", "001.png");
    showPage(kPageFinger, currentFinger);
}

// ---------------------------------------------------------------- whole designs

void ModelLayer::drawTextureInto(SharedLayerInfo* from, SharedLayerInfo* to) {
    stage::RenderTexture* texture = from->canvasTexture;
    if (!texture || !from->canvas) return;
    stage::Point saved = texture->getPosition();
    stage::Size size = from->canvas->getContentSize();
    // The texture node is moved to the middle of the canvas area so that it is drawn flush with
    // the target: for a canvas of 200 by 300 that is (100, 150). Its real position is restored at
    // the end, as the node is still in use on the source nail.
    texture->setPosition(size.width / 2, size.height / 2);
    // Both surfaces of the target are cleared and redrawn, so neither keeps the earlier painting.
    if (to->canvasTexture) {
        to->canvasTexture->beginWithClear(0, 0, 0, 0);
        nail_picture::draw(texture);
        to->canvasTexture->end();
    }
    if (to->canvas) {
        to->canvas->beginDrawWithClear(0, 0, 0, 0);
        nail_picture::draw(texture);
        to->canvas->endDraw();
    }
    texture->setPosition(saved);
}

void ModelLayer::copyClipSprite(RVSprite* from, RVSprite* to) {
    if (!from || !to || from == to) return;
    to->setVisible(from->isVisible());
    // The two sprites now share one texture instead of each having a copy. A later choice on one
    // nail does not alter the other, because loadClipSprite renders into a new texture every time.
    if (from->getTexture()) to->initWithTexture(from->getTexture());
    to->setBlendFunc(stage::BlendFunc::ALPHA_PREMULTIPLIED);
    to->setFlipY(from->isFlipY());
    to->setAnchorPoint(from->getAnchorPoint());
    to->setPosition(from->getPosition());
}

void ModelLayer::applyAllFingers() {
    if (page != kPageFinger) return;
    SharedLayerInfo* source = getCurrentSharedLayer();
    if (!source) return;
    for (int i = 1; i <= 5; ++i) {
        if (i == currentFinger) continue;
        SharedLayerInfo* other = getSharedLayer(i);
        if (!other) continue;
        drawTextureInto(source, other);
        if (source->geometryLayer) source->geometryLayer->cloneToAnother(other->geometryLayer);
        if (source->flowerLayer) source->flowerLayer->cloneToLayer(other->flowerLayer);
        for (const auto& entry : source->categorySprites) {
            CategoryInfo* category = getCategoryInfo(entry.first.c_str());
            // Only clipped pictures are copied this way; paint, stickers and dots have just been
            // carried over by the calls above.
            if (!category || category->getMakeupMode() != kMakeupModeClipSprite) continue;
            copyClipSprite(entry.second, other->categorySprites.at(entry.first));
        }
    }
}

void ModelLayer::cloneToAnother(ModelLayer* other) {
    if (!other || other == this) return;
    for (CategoryInfo* category : categories) {
        stage::Vector<RVSprite*> mine = getCategoryOperatingSprites(category->nameText());
        stage::Vector<RVSprite*> theirs = other->getCategoryOperatingSprites(category->nameText());
        // Sprites are paired by index, so the counts must match. With one hand on the hand page
        // and the other on the finger page, a shared category gives five against one and is
        // skipped.
        if (mine.empty() || mine.size() != theirs.size()) continue;
        for (size_t i = 0; i < mine.size(); ++i) {
            RVSprite* from = mine.at(i);
            RVSprite* to = theirs.at(i);
            // A clipped picture lives in a rendered texture rather than a file, so it is handed
            // over directly; the other modes compare and load by file name.
            if (category->getMakeupMode() == kMakeupModeClipSprite) {
                copyClipSprite(from, to);
            } else if (from->getSpriteFileName() != to->getSpriteFileName()) {
                to->loadSpriteTexture(from->getSpriteFileName(), false);
                to->setVisible(from->isVisible());
            }
        }
    }
    // The nail records are walked directly, so all five are copied whichever page is shown.
    for (int i = 1; i <= 5; ++i) {
        SharedLayerInfo* from = getSharedLayer(i);
        SharedLayerInfo* to = other->getSharedLayer(i);
        if (!from || !to) continue;
        drawTextureInto(from, to);
        if (from->geometryLayer) from->geometryLayer->cloneToAnother(to->geometryLayer);
        if (from->flowerLayer) from->flowerLayer->cloneToLayer(to->flowerLayer);
        to->contentLayer->setVisible(from->contentLayer->isVisible());
    }
    other->setOwnDesign(getOwnDesign());
    other->setCurThemeName(getCurThemeName());
    other->setCurCategoryName(getCurCategoryName());
}

void ModelLayer::clearAll() {
    for (SharedLayerInfo* info : sharedLayers) {
        if (info->canvasTexture) info->canvasTexture->clear(0, 0, 0, 0);
        if (info->canvas) {
            // Beginning with a clear and ending without drawing anything leaves the canvas empty.
            info->canvas->beginDrawWithClear(0, 0, 0, 0);
            info->canvas->endDraw();
        }
        if (info->geometryLayer) info->geometryLayer->clear();
        if (info->flowerLayer) info->flowerLayer->clear();
        for (const auto& entry : info->categorySprites) {
            CategoryInfo* category = getCategoryInfo(entry.first.c_str());
            if (category && category->getMakeupMode() == kMakeupModeClipSprite)
                entry.second->setVisible(false);
        }
    }
    setOwnDesign(false);
}

void ModelLayer::reset() {
    clearAll();
    // On the finger page a reset stops at clearing the nails; jewellery, hand print and suit
    // change on the hand page alone.
    if (page != kPageHand) return;
    // The rings are hidden directly, since for click content switchItem would merely remember the
    // file and leave the sprites as they are.
    for (RVSprite* ring : getCategoryOperatingSprites("rings")) ring->setVisible(false);
    for (const char* category : {"bracelet", "handPrint", "nail_suit", "rings"})
        switchItem(category, "live", "001.png");
}
