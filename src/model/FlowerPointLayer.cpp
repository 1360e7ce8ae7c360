/*
 * Lets the user tap small sprites onto a picture and cuts the result to the shape of a clip
 * sprite. Each dot is a pair: a sprite drawn only into an offscreen texture, and an invisible
 * child layer that takes taps. The two lists run in parallel, so index i in one belongs to index i
 * in the other. With a flower file set, a tap adds a dot; without one, a tap on a dot's area
 * removes it. Edits raise a dirty flag, and the next visit redraws the texture. setClipSprite has
 * to come first, as it makes that texture.
 */
#include "model/FlowerPointLayer.h"

#include "framework/nodes/RVSprite.h"
#include "model/NailPicture.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/base/RefPtr.h"
#include "stage/input/Touch.h"
#include "stage/nodes/RenderTexture.h"
#include "stage/render/Texture2D.h"

FlowerPointLayer* FlowerPointLayer::create() {
    return stage::makeAutoreleased(new FlowerPointLayer(), &FlowerPointLayer::init);
}

bool FlowerPointLayer::init() {
    if (!RVLayer::init()) return false;
    clickEffect = false;
    setOnClick(this, rvtouch_selector(FlowerPointLayer::clickDone));
    return true;
}

FlowerPointLayer::~FlowerPointLayer() {
    if (clipSprite) clipSprite->release();
}

void FlowerPointLayer::setClipSprite(RVSprite* sprite) {
    if (!sprite) return;
    // Retained before the old one is released, so passing the sprite already held does not free it
    // in between.
    sprite->retain();
    if (clipSprite) clipSprite->release();
    clipSprite = sprite;
    // Only the texture is replaced. Dots and tap areas stay, and the dirty flag set below gets
    // them drawn into the new one.
    if (renderTexture) {
        renderTexture->removeFromParentAndCleanup(true);
        renderTexture = nullptr;
    }
    size = clipSprite->getContentSize();
    renderTexture = stage::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (renderTexture) {
        renderTexture->getTexture()->setAntiAliasTexParameters();
        renderTexture->setPosition(size.width / 2, size.height / 2);
        addChild(renderTexture, kRenderZOrder);
    } else {
        stage::log(stage::kLogWarn, "FlowerPointLayer", "setClipSprite: no picture of %gx%g", size.width,
                   size.height);
    }
    setContentSize(size);
    // The rectangle starts one margin before the origin, so it needs two margins of extra width
    // and height to reach as far past the opposite edges. A dot centred just off the picture can
    // still show in part.
    setCustomizeTouchRect(stage::Rect(-kTouchMargin, -kTouchMargin, size.width + 2 * kTouchMargin,
                                      size.height + 2 * kTouchMargin),
                          true);
    dirty = true;
}

void FlowerPointLayer::addPointFlowerWithImg(const char* file) {
    // Null ends placing and leaves the layer in removing mode, where flowerRemoveDone acts on
    // taps.
    hasFlowerFile = false;
    flowerFile.clear();
    setEnabled(false, false);
    if (file) {
        setEnabled(true, false);
        flowerFile = file;
        hasFlowerFile = true;
    }
}

// ---------------------------------------------------------------- dots

void FlowerPointLayer::clickDone(stage::Node* /*node*/, void* data) {
    auto* touch = static_cast<stage::Touch*>(data);
    if (!hasFlowerFile || !touch || !renderTexture) return;
    // Coordinates in the texture node count from its middle, while dots are placed from the
    // picture's corner, hence the added half size. In a 100 by 200 picture, a touch at (-50, -100)
    // becomes (0, 0) and one at (0, 0) becomes (50, 100).
    stage::Point inPicture = renderTexture->convertToNodeSpace(touch->getLocation());
    placeDot(flowerFile.c_str(), stage::Point(inPicture.x + size.width / 2, inPicture.y + size.height / 2),
             convertToNodeSpace(touch->getLocation()));
}

bool FlowerPointLayer::placeDot(const char* file, const stage::Point& inPicture,
                                const stage::Point& inLayer) {
    RVSprite* dot = file ? RVSprite::create(file) : nullptr;
    if (!dot) {
        stage::log(stage::kLogWarn, "FlowerPointLayer", "placeDot: %s does not load", file ? file : "(null)");
        return false;
    }
    dot->setPosition(inPicture);
    // The dot is not added as a child; redraw alone draws it. Nothing after this point returns
    // early, so its area always follows into the other list.
    dots.pushBack(dot);

    RVLayer* area = RVLayer::create();
    area->setOnClick(this, rvtouch_selector(FlowerPointLayer::flowerRemoveDone));
    area->clickEffect = false;
    stage::Size dotSize = dot->getContentSize();
    area->setContentSize(dotSize);
    area->setCustomizeTouchRect(stage::Rect(0, 0, dotSize.width, dotSize.height), true);
    // With the anchor in use and set to the middle, the area is centred on the touch, as the dot
    // is in the picture.
    area->ignoreAnchorPointForPosition(false);
    area->setAnchorPoint(stage::Point(0.5f, 0.5f));
    area->setPosition(inLayer);
    addChild(area);
    tapAreas.pushBack(area);
    dirty = true;
    return true;
}

void FlowerPointLayer::flowerRemoveDone(stage::Node* node, void* /*data*/) {
    // While a flower is chosen, a tap on an existing dot must not delete it.
    if (hasFlowerFile) return;
    auto* area = dynamic_cast<RVLayer*>(node);
    long index = area ? tapAreas.getIndex(area) : -1;
    if (index < 0) return;
    // This area is the one whose click is being handled, and the next lines drop it from parent
    // and list. The extra reference keeps it alive until the handler returns.
    stage::RefPtr<RVLayer> keep(area);
    area->removeFromParentAndCleanup(true);
    tapAreas.erase(tapAreas.begin() + index);
    dots.erase(dots.begin() + index);
    dirty = true;
}

void FlowerPointLayer::undo() {
    if (dots.empty()) return;
    RVLayer* area = tapAreas.empty() ? nullptr : tapAreas.back();
    if (area) {
        area->removeFromParentAndCleanup(true);
        tapAreas.popBack();
    }
    dots.popBack();
    dirty = true;
}

void FlowerPointLayer::clear() {
    for (RVLayer* area : tapAreas) area->removeFromParentAndCleanup(true);
    tapAreas.clear();
    dots.clear();
    // Wiped at once, without waiting for a visit to redraw it.
    if (renderTexture) renderTexture->clear(0, 0, 0, 0);
}

void FlowerPointLayer::cloneToLayer(FlowerPointLayer* other) {
    if (!other || other == this) return;
    other->clear();
    other->setClipSprite(clipSprite);
    // Both layers list the same sprite objects, so moving or changing one would show in both. Tap
    // areas are cloned instead, since each needs its own parent.
    for (RVSprite* dot : dots) other->dots.pushBack(dot);
    for (RVLayer* area : tapAreas) {
        auto* copy = dynamic_cast<RVLayer*>(area->clone(true, true));
        if (!copy) continue;
        // The copy's handler acts on the layer it belongs to.
        copy->setOnClick(other, rvtouch_selector(FlowerPointLayer::flowerRemoveDone));
        other->addChild(copy);
        other->tapAreas.pushBack(copy);
    }
    // Fills the other texture straight away from the finished picture, so it can be used before
    // that layer is next visited. This one is centred for the drawing and then put back where it
    // was.
    if (renderTexture && other->renderTexture) {
        stage::Point saved = renderTexture->getPosition();
        renderTexture->setPosition(size.width / 2, size.height / 2);
        other->renderTexture->beginWithClear(0, 0, 0, 0);
        nail_picture::draw(renderTexture);
        other->renderTexture->end();
        renderTexture->setPosition(saved);
    }
}

// ---------------------------------------------------------------- drawing

void FlowerPointLayer::visit(stage::Renderer* renderer, const stage::AffineTransform& parentTransform) {
    RVLayer::visit(renderer, parentTransform);
    // Several edits between two visits cost one redraw. The flag drops even when there is nothing
    // to draw into yet, which loses nothing because setClipSprite raises it again.
    if (dirty && clipSprite && renderTexture) redraw();
    dirty = false;
}

void FlowerPointLayer::redraw() {
    // Starting from transparent makes removed dots disappear. The rest are drawn in the order they
    // were placed, later over earlier, and the mask comes last so that it applies to them all.
    renderTexture->beginWithClear(0, 0, 0, 0);
    for (RVSprite* dot : dots) nail_picture::draw(dot);
    nail_picture::mask(clipSprite, stage::Point(size.width / 2, 0));
    renderTexture->end();
}
