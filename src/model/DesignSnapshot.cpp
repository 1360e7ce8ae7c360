/*
 * Reads a pair of live hands into a plain document with pixel copies, and puts such a document
 * back onto live hands. Capturing walks from hand to nail; pictures pass through keep, which
 * stores the pixels under a content name and leaves only that name in the document. Restoring
 * looks the names up again, in an order that matters: sprites before the wraps laid over them,
 * dots before the page visits that mask them, and the delegate back just before the last page
 * turn. Both directions draw or load textures, so they belong on the GL thread.
 */
#include "model/DesignSnapshot.h"

#include <algorithm>

#include "framework/drawing/RVCanvas.h"
#include "framework/nodes/RVLayer.h"
#include "framework/nodes/RVSprite.h"
#include "model/FlowerPointLayer.h"
#include "model/GeometryLayer.h"
#include "model/ModelLayer.h"
#include "stage/base/Log.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Director.h"
#include "stage/image/Image.h"
#include "stage/nodes/RenderTexture.h"
#include "stage/nodes/Sprite.h"
#include "stage/render/Renderer.h"
#include "stage/render/Texture2D.h"

namespace design_snapshot {
namespace {

constexpr const char* kTag = "DesignSnapshot";

// Decides where a category's sprites are recorded: shared ones per nail by captureNail, the others
// per hand in layoutSprites. Building a string makes this a comparison of text, not of pointers.
bool isShared(CategoryInfo* category) { return std::string(category->layerTypeText()) == "shared_layer"; }

// ---------------------------------------------------------------- pixels

/// Adds the picture under its content name; "" for a picture with nothing
/// on it (nothing to keep) or none at all.
std::string keep(stage::Image* image, Capture& out) {
    // newImage hands over its one reference; the pointer takes it.
    stage::RefPtr<stage::Image> owned(image);
    if (image) image->release();
    if (!image || image->isEmpty()) return "";
    const uint8_t* rgba = image->getData();
    bool blank = true;
    // Looks at the alpha byte of each four-byte pixel, at offsets 3, 7, 11 and so on, and stops at
    // the first that is not fully transparent.
    for (size_t i = 3; i < image->getDataLen(); i += 4) {
        if (rgba[i] != 0) {
            blank = false;
            break;
        }
    }
    if (blank) return "";
    std::string name =
        DesignDocument::contentName(image->getWidth(), image->getHeight(), rgba, image->getDataLen());
    out.document.pictures[name] = DesignPictureSize{image->getWidth(), image->getHeight()};
    DesignStore::Picture& picture = out.pictures[name];
    // Equal pictures share a name, so two nails with the same painting store their pixels once;
    // the copy is made only for a new entry.
    if (picture.rgba.empty()) {
        picture.width = image->getWidth();
        picture.height = image->getHeight();
        picture.rgba.assign(rgba, rgba + image->getDataLen());
    }
    return name;
}

/// A render texture's pixels in the texture's own row order.
std::string keepRender(stage::RenderTexture* render, Capture& out) {
    return render ? keep(render->newImage(false), out) : "";
}

/// A texture's pixels in its own row order, copied through a render texture.
std::string keepTexture(stage::Texture2D* texture, Capture& out) {
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return "";
    int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    stage::RenderTexture* render = stage::RenderTexture::create(w, h);
    stage::Sprite* copy = stage::Sprite::createWithTexture(texture);
    if (!render || !copy) return "";
    // One and zero replace the target's pixels outright, so half-transparent ones arrive unchanged
    // instead of being blended with the cleared background.
    copy->setBlendFunc(stage::BlendFunc{stage::kBlendOne, stage::kBlendZero});
    copy->setPosition(static_cast<float>(w) / 2, static_cast<float>(h) / 2);
    // The drawing has to happen between begin and end; the pixels are read back only after the
    // target is closed.
    render->beginWithClear(0, 0, 0, 0);
    copy->visit(stage::Renderer::getCurrent(), stage::AffineTransform::IDENTITY);
    render->end();
    // The sprite shows row 0 at its top, which the render texture keeps last.
    return keep(render->newImage(true), out);
}

/// Puts stored pixels back into a render texture of the same size.
void putRender(const DesignStore::Pictures& pictures, const std::string& name, stage::RenderTexture* render) {
    if (!render) return;
    // An empty name is what keep returns for a blank picture, so it wipes the painting; without
    // this the nail would keep strokes from before the restore.
    if (name.empty()) {
        render->clear(0, 0, 0, 0);
        return;
    }
    auto it = pictures.find(name);
    // Pixels are put back only at their exact size. When the picture is absent or its size
    // differs, the painting stays as it is and the rest of the restore goes on.
    if (it == pictures.end() || it->second.width != render->getPixelsWide() ||
        it->second.height != render->getPixelsHigh()) {
        stage::log(stage::kLogWarn, kTag, "picture %s does not fit its %dx%d painting", name.c_str(),
                   render->getPixelsWide(), render->getPixelsHigh());
        return;
    }
    stage::RefPtr<stage::Image> image(stage::Image::create());
    if (!image->initWithRawData(it->second.rgba.data(), it->second.width, it->second.height, true)) return;
    stage::Texture2D* texture = render->getTexture();
    texture->rv_replaceTextureFromImage(image.get());
    texture->setAntiAliasTexParameters();
    // Comes last, so the render texture is told of the change once its texture already holds the
    // new pixels and filter.
    render->rv_renderTextureChanged();
}

// ---------------------------------------------------------------- capture

DesignSprite spriteState(RVSprite* sprite) {
    return DesignSprite{sprite->getSpriteFileName(), sprite->isVisible(), sprite->isSpriteLoaded()};
}

// Records one nail: sprite states, wraps, the raw and composed paintings, stickers and dots.
// Pixels go into the capture, while the nail itself gets only names and positions.
void captureNail(ModelLayer* hand, SharedLayerInfo* info, DesignNail& nail, Capture& out) {
    nail.visible = info->contentLayer->isVisible();
    for (const auto& [name, sprite] : info->categorySprites) {
        CategoryInfo* category = hand->getCategoryInfo(name.c_str());
        // Recorded before the test below, so that hidden sprites and those of other modes also
        // keep their file and visibility; only a visible wrap needs its pixels as well.
        nail.sprites[name] = spriteState(sprite);
        if (!category || category->getMakeupMode() != kMakeupModeClipSprite || !sprite->isVisible()) continue;
        std::string picture = keepTexture(sprite->getTexture(), out);
        // A blank wrap gets no entry, because fromJson refuses a clip without a picture and would
        // reject the whole design for it.
        if (picture.empty()) continue;
        stage::Point anchor = sprite->getAnchorPoint();
        nail.clips[name] = DesignClip{picture,          sprite->isVisible(),    anchor.x,
                                      anchor.y,         sprite->getPositionX(), sprite->getPositionY(),
                                      sprite->isFlipY()};
    }
    // The raw painting and its composed form are stored separately, so restoring puts both back
    // without having to compose one from the other.
    if (info->canvas) nail.painting = keepRender(info->canvas->getRender(), out);
    nail.composed = keepRender(info->canvasTexture, out);
    if (info->geometryLayer) {
        for (RVSprite* s : info->geometryLayer->getStickers()) {
            nail.stickers.push_back(DesignSticker{s->getSpriteFileName(), s->getPositionX(),
                                                  s->getPositionY(), s->getRotation(), s->getScaleX(),
                                                  s->getScaleY()});
        }
    }
    if (FlowerPointLayer* flowers = info->flowerLayer) {
        const auto& dots = flowers->getDots();
        const auto& areas = flowers->getTapAreas();
        // Dot i and tap area i belong together; the loop stops at the shorter list, so a dot
        // without its area is not recorded.
        for (size_t i = 0; i < dots.size() && i < areas.size(); ++i) {
            stage::Point area = areas.at(i)->getPosition();
            nail.dots.push_back(DesignDot{dots.at(i)->getSpriteFileName(), dots.at(i)->getPositionX(),
                                          dots.at(i)->getPositionY(), area.x, area.y});
        }
        if (const char* file = flowers->getFlowerFile()) {
            nail.hasDotPicture = true;
            nail.dotPicture = file;
        }
    }
}

void captureHand(ModelLayer* hand, DesignHand& out, Capture& capture) {
    // Whatever is not the finger page is stored as the hand page, leaving two possible values, as
    // the reader's range expects.
    out.page = hand->getPage() == kPageFinger ? kPageFinger : kPageHand;
    // Keeps the finger within what fromJson accepts: 0 is stored as 1 and 7 as 5.
    out.finger = std::clamp(hand->getCurrentFinger(), 1, 5);
    out.ownDesign = hand->getOwnDesign();
    out.theme = hand->getCurThemeName() ? hand->getCurThemeName()->getString() : "";
    out.category = hand->getCurCategoryName() ? hand->getCurCategoryName()->getString() : "";
    for (CategoryInfo* category : hand->getCategories()) {
        const std::string name = category->nameText();
        // Noted for shared categories too, before they are skipped below; takeUpPen later finds
        // the chosen pen through this entry.
        if (category->getSpriteFileName()) out.categoryFiles[name] = category->spriteFileText();
        if (isShared(category)) continue;
        std::vector<DesignSprite>& sprites = out.layoutSprites[name];
        for (RVSprite* sprite : hand->getCategoryOperatingSprites(name.c_str()))
            sprites.push_back(spriteState(sprite));
        // A category without operating sprites leaves no entry, so restoring does not touch its
        // sprites. The reference above is dead after this erase.
        if (sprites.empty()) out.layoutSprites.erase(name);
    }
    // Fingers count from 1 and nails from 0. A finger without a shared layer leaves its nail at
    // the defaults.
    for (int i = 1; i <= 5; ++i) {
        if (SharedLayerInfo* info = hand->getSharedLayer(i))
            captureNail(hand, info, out.nails[static_cast<size_t>(i - 1)], capture);
    }
}

std::string captureThumbnail(stage::Node* backdrop, stage::Node* node, Capture& out) {
    stage::Size win = stage::Director::getInstance()->getWinSize();
    // The product is cut to whole pixels, and the lower limit of 1 keeps a very small window from
    // asking for an empty texture.
    int w = std::max(1, static_cast<int>(win.width * kThumbnailScale));
    int h = std::max(1, static_cast<int>(win.height * kThumbnailScale));
    stage::RenderTexture* render = stage::RenderTexture::create(w, h);
    if (!render) return "";
    // The ground is opaque white, so the alpha test in keep never takes a thumbnail for a blank
    // picture.
    render->beginWithClear(1, 1, 1, 1);
    // The backdrop and the hand are siblings in the scene: the same parent transform.
    const stage::AffineTransform scale =
        stage::AffineTransform::IDENTITY.scale(kThumbnailScale, kThumbnailScale);
    // Drawn first, so that the hand lies on top of it.
    if (backdrop) backdrop->visit(stage::Renderer::getCurrent(), scale);
    node->visit(stage::Renderer::getCurrent(), scale);
    render->end();
    return keep(render->newImage(true), out);
}

// ---------------------------------------------------------------- restore

void applySprite(RVSprite* sprite, const DesignSprite& state) {
    if (state.loaded) {
        // Skips loading when the sprite already shows this file. A loaded state with an empty name
        // changes only the visibility, as there is nothing to load.
        if (!state.file.empty() && (state.file != sprite->getSpriteFileName() || !sprite->isSpriteLoaded()))
            sprite->loadSpriteTexture(state.file, false);
    } else {
        // The name is set without loading, so the sprite stands for its file again while showing
        // the placeholder, as it did when captured.
        sprite->setSpriteFileName(state.file);
        sprite->unloadSpriteTexture();
    }
    sprite->setVisible(state.visible);
}

void restoreClip(RVSprite* sprite, const DesignClip& clip, const DesignStore::Pictures& pictures) {
    auto it = pictures.find(clip.picture);
    // Without the picture the sprite stays as applySprite left it.
    if (it == pictures.end()) return;
    stage::Texture2D* texture = makeTexture(it->second);
    if (!texture) return;
    texture->setAntiAliasTexParameters();
    // Runs before the settings below, which would be lost if the sprite were set up again after
    // them.
    sprite->initWithTexture(texture);
    sprite->setBlendFunc(stage::BlendFunc::ALPHA_PREMULTIPLIED);
    sprite->setFlipY(clip.flipY);
    sprite->setAnchorPoint(stage::Point(clip.anchorX, clip.anchorY));
    sprite->setPosition(clip.x, clip.y);
    sprite->setVisible(clip.visible);
}

void restoreNail(SharedLayerInfo* info, const DesignNail& nail, const DesignStore::Pictures& pictures) {
    info->contentLayer->setVisible(nail.visible);
    for (const auto& [name, state] : nail.sprites) {
        if (RVSprite* sprite = info->categorySprites.at(name)) applySprite(sprite, state);
    }
    // Has to follow the loop above: captureNail records a wrap's sprite in both maps, and loading
    // its file afterwards would put that picture in place of the clipped one.
    for (const auto& [name, clip] : nail.clips) {
        if (RVSprite* sprite = info->categorySprites.at(name)) restoreClip(sprite, clip, pictures);
    }
    if (info->canvas) putRender(pictures, nail.painting, info->canvas->getRender());
    putRender(pictures, nail.composed, info->canvasTexture);
    if (GeometryLayer* stickers = info->geometryLayer) {
        // Emptied first, so the saved stickers replace those present instead of joining them. They
        // are then added in saved order, bottom first, which brings back which one covers which.
        stickers->clear();
        for (const DesignSticker& s : nail.stickers) {
            RVSprite* sticker = RVSprite::create(s.file);
            // A sticker that cannot be made is left out with a warning, and the others still come
            // back.
            if (!sticker) {
                stage::log(stage::kLogWarn, kTag, "sticker %s does not load", s.file.c_str());
                continue;
            }
            sticker->setPosition(s.x, s.y);
            sticker->setRotation(s.rotation);
            sticker->setScaleX(s.scaleX);
            sticker->setScaleY(s.scaleY);
            stickers->addChild(sticker);
        }
    }
    if (FlowerPointLayer* flowers = info->flowerLayer) {
        flowers->clear();
        for (const DesignDot& d : nail.dots)
            flowers->placeDot(d.file.c_str(), stage::Point(d.x, d.y), stage::Point(d.areaX, d.areaY));
        // Called after the saved dots are in place; it sets the picture for new dots, so it is
        // skipped when the design had none.
        if (nail.hasDotPicture) flowers->addPointFlowerWithImg(nail.dotPicture.c_str());
    }
}

/// On a nail's page with a painting category chosen, the pen the child held
/// comes back with its panel, as choosing it again would.
void takeUpPen(ModelLayer* hand, const DesignHand& state) {
    CategoryInfo* category = hand->getCategoryInfo(state.category.c_str());
    auto file = state.categoryFiles.find(state.category);
    // Only a drawing category with a recorded file has a pen to take up; for others the restored
    // sprites are enough.
    if (!category || category->getMakeupMode() != kMakeupModeDraw || file == state.categoryFiles.end())
        return;
    for (ThemeInfo* theme : category->getThemes()) {
        const std::string folder =
            theme->getContentDirectory() ? theme->getContentDirectory()->getString() : "";
        // Finds the theme whose folder begins the saved path; the first match wins. With folder
        // "pens/" and file "pens/red.png", "red.png" is passed to loadContent. An empty folder
        // would match any path, so it is skipped.
        if (folder.empty() || file->second.compare(0, folder.size(), folder) != 0) continue;
        hand->loadContent(state.category.c_str(), theme->themeNameText(),
                          file->second.substr(folder.size()).c_str());
        return;
    }
}

void restoreHand(const DesignHand& state, const DesignStore::Pictures& pictures, ModelLayer* hand) {
    // Taken off for the time of the rebuild, so that the page turns made below to set things up do
    // not reach the owner.
    ModelLayerDelegate* delegate = hand->getDelegate();
    hand->setDelegate(nullptr);
    // Starts from the hand page whatever was showing, so the steps below run from the same state
    // each time.
    hand->showPage(kPageHand, 1);
    for (CategoryInfo* category : hand->getCategories()) {
        auto file = state.categoryFiles.find(category->nameText());
        if (file != state.categoryFiles.end())
            category->setSpriteFileName(stage::String::create(file->second));
    }
    for (const auto& [name, sprites] : state.layoutSprites) {
        stage::Vector<RVSprite*> live = hand->getCategoryOperatingSprites(name.c_str());
        // Saved and live sprites are matched by position alone. With a different count the pairs
        // could be wrong, so the whole category is passed over.
        if (live.size() != sprites.size()) {
            stage::log(stage::kLogWarn, kTag, "category %s has %d sprites, the design %d; left as it is",
                       name.c_str(), static_cast<int>(live.size()), static_cast<int>(sprites.size()));
            continue;
        }
        for (size_t i = 0; i < sprites.size(); ++i) applySprite(live.at(i), sprites[i]);
    }
    for (int i = 1; i <= 5; ++i) {
        if (SharedLayerInfo* info = hand->getSharedLayer(i))
            restoreNail(info, state.nails[static_cast<size_t>(i - 1)], pictures);
    }
    // The dots are drawn masked by the nail shape their layer gets on the
    // nail's page: visit each nail that has some, as the player did.
    for (int i = 1; i <= 5; ++i) {
        if (state.nails[static_cast<size_t>(i - 1)].dots.empty()) continue;
        hand->showPage(kPageFinger, i);
        hand->showPage(kPageHand, 1);
    }
    // An empty name becomes null again, the reverse of captureHand, which stores a null name as an
    // empty string.
    hand->setCurThemeName(state.theme.empty() ? nullptr : state.theme.c_str());
    hand->setCurCategoryName(state.category.empty() ? nullptr : state.category.c_str());
    hand->setOwnDesign(state.ownDesign);
    // The owner hears of the page it is left on, as after a turn of the child's.
    hand->setDelegate(delegate);
    // A design saved on the hand page needs no further turn, as the hand already shows it after
    // the steps above.
    if (state.page == kPageFinger) {
        hand->showPage(kPageFinger, state.finger);
        // Needs the finger page shown first, since the pen and its panel belong to that page.
        takeUpPen(hand, state);
        // The sticker panel shows the nail's current sticker, as after it was placed.
        SharedLayerInfo* nail = hand->getCurrentSharedLayer();
        if (nail && nail->geometryLayer && nail->geometryLayer->getCurrentSprite())
            hand->changeCurrentImage(nail->geometryLayer->getCurrentSprite());
    }
}

}  // namespace

// Takes both hands at one moment. A null hand leaves its half of the document at the defaults, and
// savedAt is not set here. Pixels end up in the result as copies, so it does not depend on the
// layers afterwards.
Capture capture(ModelLayer* left, ModelLayer* right, const Scene& scene, bool thumbnail) {
    Capture out;
    out.document.theme = scene.theme;
    out.document.background = scene.background;
    out.document.skin = scene.skin;
    // Anything but 2 counts as the left hand, which keeps the value inside the 1 to 2 that
    // fromJson accepts.
    out.document.currentHand = scene.currentHand == 2 ? 2 : 1;
    if (left) captureHand(left, out.document.hands[0], out);
    if (right) captureHand(right, out.document.hands[1], out);
    // The thumbnail shows only the hand being designed; if that one is null, the thumbnail name
    // stays empty.
    ModelLayer* shown = out.document.currentHand == 2 ? right : left;
    if (thumbnail && shown) out.document.thumbnail = captureThumbnail(scene.backdrop, shown, out);
    return out;
}

// Applies only the hands. The document's theme, background, skin and current hand are not touched
// here, so a caller that needs them must use them itself.
void restore(const DesignDocument& document, const DesignStore::Pictures& pictures, ModelLayer* left,
             ModelLayer* right) {
    if (left) restoreHand(document.hands[0], pictures, left);
    if (right) restoreHand(document.hands[1], pictures, right);
}

// Gives null for a picture without pixels or when the texture cannot be made, so callers have to
// test the result, as restoreClip does.
stage::Texture2D* makeTexture(const DesignStore::Picture& picture) {
    if (picture.rgba.empty()) return nullptr;
    stage::Texture2D* texture = stage::Texture2D::create();
    if (!texture || !texture->initWithData(picture.rgba.data(), picture.width, picture.height, true, false))
        return nullptr;
    return texture;
}

}  // namespace design_snapshot
