/*
 * Lets nodes draw into a texture through a framebuffer, and shows, reads back, saves and restores
 * the result. begin pushes a render target on the current renderer and end pops it, so the calls
 * must pair up. Each live object is also in a list, from which reloadAll rebuilds textures and
 * framebuffers once a GL context has been re-created. Reads and in-place changes of the picture
 * flush the renderer first, so that batched quads land in the right order.
 */
#include "stage/nodes/RenderTexture.h"

#include <algorithm>

#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/image/Image.h"
#include "stage/nodes/Sprite.h"
#include "stage/render/Renderer.h"
#include "stage/render/Texture2D.h"
#include "stage/services/FileUtils.h"

namespace stage {

namespace {

// Holds plain pointers and owns nothing: the constructor adds an object and the destructor takes
// it out. Being a function-local static, the list exists from the first use on.
std::vector<RenderTexture*>& liveRenderTextures() {
    static std::vector<RenderTexture*> all;
    return all;
}

}  // namespace

RenderTexture::RenderTexture() { liveRenderTextures().push_back(this); }

RenderTexture::~RenderTexture() {
    // A pass left open must not leave the renderer drawing into a dead framebuffer.
    while (beginDepth_ > 0) end();
    auto& all = liveRenderTextures();
    // Without this, reloadAll would follow a pointer to a destroyed object.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (sprite_) sprite_->release();
}

RenderTexture* RenderTexture::create(int width, int height, DepthStencil depth, float contentScale) {
    return makeAutoreleased(new RenderTexture(), &RenderTexture::initWithWidthAndHeight, width, height, depth,
                            contentScale);
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, DepthStencil depth, float contentScale) {
    if (!Node::init()) return false;
    if (contentScale <= 0) contentScale = 1;
    // Pixels are points times scale with the fraction cut off: 101 points at 1.5 give 151 pixels.
    // The upper limit is checked on these pixel sizes, not on the points.
    int wide = static_cast<int>(static_cast<float>(width) * contentScale);
    int high = static_cast<int>(static_cast<float>(height) * contentScale);
    if (width < 1 || height < 1 || wide > Image::kMaxSide || high > Image::kMaxSide) {
        log(kLogWarn, "RenderTexture", "render texture of %d x %d refused", width, height);
        return false;
    }
    pixelsWide_ = wide;
    pixelsHigh_ = high;
    contentScale_ = contentScale;
    depth_ = depth;
    // Start transparent: fresh GL storage holds undefined pixels.
    std::vector<uint8_t> transparent(static_cast<size_t>(wide) * high * 4, 0);
    if (!allocate(transparent.data())) return false;
    // allocate must have succeeded first, as it creates the texture and sprite used here. The
    // texture's content size is set in points so that the sprite's rectangle, also in points,
    // covers all pixels: 100 points at scale 2 map to 200 pixels.
    getTexture()->setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    sprite_->setTextureRect(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
    return true;
}

// The first call creates the texture and its sprite; later calls, from reloadAll, refill the same
// texture object, so pointers to it stay good. Both then make a new framebuffer on the texture's
// current name.
bool RenderTexture::allocate(const uint8_t* pixelsBottomUp) {
    Texture2D* texture = sprite_ ? sprite_->getTexture() : nullptr;
    if (!texture) {
        texture = Texture2D::create();
        if (!texture->initWithData(pixelsBottomUp, pixelsWide_, pixelsHigh_, true)) return false;
        texture->setAntiAliasTexParameters();
        sprite_ = Sprite::createWithTexture(texture);
        if (!sprite_) return false;
        // The sprite is autoreleased and not a child, so this reference is what keeps it alive
        // until the destructor releases it.
        sprite_->retain();
        sprite_->setFlipY(true);
        sprite_->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    } else {
        texture->reloadWithData(pixelsBottomUp);
        // A texture in a new GL context starts with default parameters, so the recorded ones are
        // applied again.
        texture->setTexParameters(texture->getTexParameters());
    }
    // After a context re-creation the old framebuffer name has no meaning, so it is dropped before
    // a new one is made.
    framebuffer_.forget();
    return framebuffer_.create(texture->getName(), pixelsWide_, pixelsHigh_,
                               depth_ == DepthStencil::kDepth24Stencil8);
}

void RenderTexture::reloadAll() {
    for (RenderTexture* rt : liveRenderTextures()) {
        const Image* kept = rt->keptPicture_.get();
        // The size must match because allocate reads a full picture of pixelsWide_ by pixelsHigh_
        // from the pointer.
        if (kept && kept->getWidth() == rt->pixelsWide_ && kept->getHeight() == rt->pixelsHigh_) {
            rt->allocate(kept->getData());
        } else {
            std::vector<uint8_t> transparent(static_cast<size_t>(rt->pixelsWide_) * rt->pixelsHigh_ * 4, 0);
            rt->allocate(transparent.data());
        }
    }
}

Image* RenderTexture::readPicture() {
    // Pending quads of an open pass must reach the picture first.
    if (Renderer* renderer = Renderer::getCurrent()) renderer->flush();
    std::vector<uint8_t> pixels;
    if (!framebuffer_.readPixels(pixelsWide_, pixelsHigh_, pixels)) return nullptr;
    auto* image = new Image();
    if (!image->initWithRawData(std::move(pixels), pixelsWide_, pixelsHigh_, true)) {
        image->release();
        return nullptr;
    }
    return image;
}

void RenderTexture::keepPicture() {
    // When the picture cannot be read, the copy kept earlier stays in place.
    if (Image* image = readPicture()) {
        keptPicture_ = image;
        // Gives up the reference from readPicture; keptPicture_ holds its own.
        image->release();
    }
}

bool RenderTexture::restorePicture(Image* bottomUp) {
    Texture2D* texture = getTexture();
    if (!texture || !bottomUp || bottomUp->getWidth() != pixelsWide_ ||
        bottomUp->getHeight() != pixelsHigh_) {
        return false;
    }
    // Quads batched for the picture belong before the restore.
    if (Renderer* renderer = Renderer::getCurrent()) renderer->flush();
    texture->updatePixels(bottomUp->getData());
    // The image is shared, so flipping or editing it afterwards would also change what reloadAll
    // restores.
    keptPicture_ = bottomUp;
    return true;
}

Texture2D* RenderTexture::getTexture() const { return sprite_ ? sprite_->getTexture() : nullptr; }

void RenderTexture::begin() {
    Renderer* renderer = Renderer::getCurrent();
    ++beginDepth_;
    // A null renderer is recorded too, which keeps the list as long as beginDepth_ and lets each
    // end find the entry of its own begin.
    beganOn_.push_back(renderer);
    if (!renderer) return;
    RenderTarget target;
    target.framebuffer = framebuffer_.getName();
    target.viewport = Rect(0, 0, static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_));
    // The projection size is pixels over scale, so nodes draw in points: 200 pixels at scale 2
    // span 100 points.
    target.sizeInPoints = Size(static_cast<float>(pixelsWide_) / contentScale_,
                               static_cast<float>(pixelsHigh_) / contentScale_);
    renderer->pushRenderTarget(target);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    // The last entry is the renderer that begin has just recorded, null when there is none.
    if (Renderer* renderer = beganOn_.back()) renderer->clear(Color4F(r, g, b, a), kClearColor);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float /*depth*/, int /*stencil*/) {
    // The renderer clears depth to 1 and stencil to 0, the only values used.
    begin();
    unsigned int flags = kClearColor;
    if (depth_ == DepthStencil::kDepth24Stencil8) flags |= kClearDepth | kClearStencil;
    if (Renderer* renderer = beganOn_.back()) renderer->clear(Color4F(r, g, b, a), flags);
}

void RenderTexture::end() {
    STAGE_ASSERT(beginDepth_ > 0, "RenderTexture::end without begin");
    // Stops an unmatched end before back() is called on an empty list.
    if (beginDepth_ == 0) return;
    --beginDepth_;
    // Pops on the renderer that the matching begin pushed on, even if another one has become
    // current since.
    Renderer* renderer = beganOn_.back();
    beganOn_.pop_back();
    if (renderer) renderer->popRenderTarget();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

Image* RenderTexture::newImage(bool flipImage) {
    Image* image = readPicture();
    if (!image) {
        // Without a context the picture reads as transparent.
        image = new Image();
        if (!image->initWithSize(pixelsWide_, pixelsHigh_)) {
            image->release();
            log(kLogWarn, "RenderTexture", "no image of the picture");
            return nullptr;
        }
    }
    if (flipImage) image->flipVertical();
    return image;
}

bool RenderTexture::saveToFile(const std::string& path, ImageFormat format) {
    std::string fullPath = path;
    // A path starting with '/' is used as given; any other is appended to the writable path. No
    // separator is added, so the writable path has to bring its own.
    if (fullPath.empty() || fullPath[0] != '/') fullPath = FileUtils::getInstance()->getWritablePath() + path;
    // Image files store rows from the top down, hence the flipped copy.
    Image* image = newImage(true);
    if (!image) return false;
    bool ok = false;
    std::vector<uint8_t> bytes;
    if (format == ImageFormat::kJpeg) {
        ok = image->encodeJPEG(bytes);
    } else {
        ok = image->encodePNG(bytes, true);
    }
    image->release();
    if (ok) ok = FileUtils::getInstance()->writeFile(fullPath, bytes.data(), bytes.size());
    if (!ok) log(kLogWarn, "RenderTexture", "cannot save the picture to %s", fullPath.c_str());
    return ok;
}

void RenderTexture::rv_renderTextureChanged() {
    Texture2D* texture = getTexture();
    if (!texture) return;
    // Quads batched for the old framebuffer must be drawn before it is replaced.
    if (Renderer* renderer = Renderer::getCurrent()) renderer->flush();
    framebuffer_.recreate(texture->getName());
    // Runs after the framebuffer is rebuilt, since the picture is read back through it.
    keepPicture();
}

void RenderTexture::draw(Renderer* renderer, const AffineTransform& transform) {
    // The sprite is not a child, so it has to be visited here, with this node's transform as its
    // parent transform.
    if (sprite_) sprite_->visit(renderer, transform);
}

}  // namespace stage
