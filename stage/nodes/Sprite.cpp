/*
 * Shows a rectangle of a texture as one quad kept ready in the node's own space. Setters change a
 * property and then refresh the part of the quad it affects: positions, texture coordinates or
 * colours; draw only transforms a copy and hands it to the renderer. Sprite frames feed the same
 * path by setting the offset, texture and rectangle together. The sprite holds a reference to its
 * texture, shader program and last frame, and drops them when destroyed.
 */
#include "stage/nodes/Sprite.h"

#include <initializer_list>
#include <utility>

#include "stage/base/Create.h"
#include "stage/nodes/SpriteFrame.h"
#include "stage/nodes/SpriteFrameCache.h"
#include "stage/render/GLProgram.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"

namespace stage {

namespace {

void setVertex(V3F_C4B_T2F& v, float x, float y) {
    v.vertices.x = x;
    v.vertices.y = y;
    v.vertices.z = 0;
}

}  // namespace

Sprite::Sprite() = default;

Sprite::~Sprite() {
    if (texture_) texture_->release();
    if (program_) program_->release();
    if (displayFrame_) displayFrame_->release();
}

Sprite* Sprite::create() { return makeAutoreleased(new Sprite(), &Sprite::init); }

Sprite* Sprite::create(const std::string& file) {
    // A lambda is used because initWithFile is overloaded, so its bare member pointer would be
    // ambiguous; the initWithTexture factories do the same.
    return makeAutoreleased(new Sprite(), [&](Sprite* sprite) { return sprite->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return makeAutoreleased(new Sprite(), [&](Sprite* sprite) { return sprite->initWithFile(file, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeAutoreleased(new Sprite(), [&](Sprite* sprite) { return sprite->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return makeAutoreleased(new Sprite(),
                            [&](Sprite* sprite) { return sprite->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeAutoreleased(new Sprite(), &Sprite::initWithSpriteFrame, frame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return makeAutoreleased(new Sprite(), &Sprite::initWithSpriteFrameName, name);
}

// A sprite without a texture has an empty rectangle, and draw skips it until one is set.
bool Sprite::init() { return initWithTexture(nullptr, Rect::ZERO, false); }

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return false;
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return false;
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    Rect rect = texture ? Rect(Point::ZERO, texture->getContentSize()) : Rect::ZERO;
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    return initWithTexture(texture, rect, false);
}

// The other init methods end up here. The flips, offset and quad are reset before the rectangle is
// set, because setTextureRect computes the vertices from them.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    flipX_ = flipY_ = false;
    unflippedOffsetInPoints_ = Point::ZERO;
    quad_ = V3F_C4B_T2F_Quad{};
    setTexture(texture);
    // setTexture returns early when the texture is unchanged, including null on a new sprite, so
    // the blend function and colours are refreshed here in any case.
    updateBlendFuncForTexture();
    updateQuadColor();
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    // The call above used the trimmed size with no offset; this one adds the frame's offset and
    // original size and keeps the frame.
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    // An unknown name is logged by the cache.
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->spriteFrameByName(name));
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    // The blend function is chosen anew for the new texture, so a custom one has to be set after
    // the texture.
    updateBlendFuncForTexture();
    updateQuadColor();
}

void Sprite::updateBlendFuncForTexture() {
    // This test must agree with isOpacityModifyRGB: colours multiplied by alpha need the
    // premultiplied blend, and plain ones the other. No texture counts as premultiplied in both.
    blendFunc_ = (!texture_ || texture_->hasPremultipliedAlpha()) ? BlendFunc::ALPHA_PREMULTIPLIED
                                                                  : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// The rectangle gives the size of the quad, while untrimmedSize becomes the node's content size;
// they differ for frames whose transparent border was cut off. Both must be stored before the two
// updates, which read them.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rectRotated_ = rotated;
    rect_ = rect;
    setContentSize(untrimmedSize);
    updateQuadVertices();
    updateQuadTexCoords();
}

void Sprite::updateQuadVertices() {
    Point offset = unflippedOffsetInPoints_;
    if (flipX_) offset.x = -offset.x;
    if (flipY_) offset.y = -offset.y;
    // Centres the trimmed picture in the content size and shifts it by the offset. Content 100 x
    // 80, rectangle 60 x 40 and offset (5, -10) give the position (25, 10), so x runs from 25 to
    // 85. With flipX_ the offset becomes -5 and x runs from 15 to 75, the mirror image about 50.
    offsetPosition_ = Point(offset.x + (contentSize_.width - rect_.size.width) / 2,
                            offset.y + (contentSize_.height - rect_.size.height) / 2);
    float x1 = offsetPosition_.x;
    float y1 = offsetPosition_.y;
    float x2 = x1 + rect_.size.width;
    float y2 = y1 + rect_.size.height;
    setVertex(quad_.bl, x1, y1);
    setVertex(quad_.br, x2, y1);
    setVertex(quad_.tl, x1, y2);
    setVertex(quad_.tr, x2, y2);
}

void Sprite::updateQuadTexCoords() {
    // Without a texture there is no size to divide by, so the old coordinates stay; draw passes
    // the null texture on.
    if (!texture_) return;
    float wide = static_cast<float>(texture_->getPixelsWide());
    float high = static_cast<float>(texture_->getPixelsHigh());
    // Points to pixels: the texture's pixel size over its point size.
    Size points = texture_->getContentSize();
    // A texture 200 pixels wide with 100 points gives sx = 2, so a rectangle at x = 10 of width 30
    // covers pixels 20 to 80, or 0.1 to 0.4 of the texture.
    float sx = points.width > 0 ? wide / points.width : 1;
    float sy = points.height > 0 ? high / points.height : 1;
    Rect r(rect_.origin.x * sx, rect_.origin.y * sy, rect_.size.width * sx, rect_.size.height * sy);
    if (rectRotated_) {
        // Stored turned 90 degrees clockwise: the picture's width runs down
        // the texture.
        float left = r.origin.x / wide;
        // The rectangle keeps the upright size, so height and width trade places here: a 30 x 10
        // picture takes up 10 across and 30 down in the texture.
        float right = (r.origin.x + r.size.height) / wide;
        float top = r.origin.y / high;
        float bottom = (r.origin.y + r.size.width) / high;
        // In a turned picture the horizontal axis runs along the texture's vertical one, so a
        // horizontal flip swaps top and bottom, and a vertical flip left and right.
        if (flipX_) std::swap(top, bottom);
        if (flipY_) std::swap(left, right);
        quad_.bl.texCoords = {left, top};
        quad_.br.texCoords = {left, bottom};
        quad_.tl.texCoords = {right, top};
        quad_.tr.texCoords = {right, bottom};
    } else {
        float left = r.origin.x / wide;
        float right = (r.origin.x + r.size.width) / wide;
        float top = r.origin.y / high;
        float bottom = (r.origin.y + r.size.height) / high;
        if (flipX_) std::swap(left, right);
        if (flipY_) std::swap(top, bottom);
        // The top coordinate is the smaller one while node space has y going up, so the bottom
        // corners take the bottom coordinate.
        quad_.bl.texCoords = {left, bottom};
        quad_.br.texCoords = {right, bottom};
        quad_.tl.texCoords = {left, top};
        quad_.tr.texCoords = {right, top};
    }
}

bool Sprite::isOpacityModifyRGB() const { return !texture_ || texture_->hasPremultipliedAlpha(); }

void Sprite::updateQuadColor() {
    Color4B c(color_, opacity_);
    if (isOpacityModifyRGB()) {
        // Integer arithmetic cuts off the fraction: 200 at opacity 128 gives 25600 / 255 = 100.
        c.r = static_cast<uint8_t>(color_.r * opacity_ / 255);
        c.g = static_cast<uint8_t>(color_.g * opacity_ / 255);
        c.b = static_cast<uint8_t>(color_.b * opacity_ / 255);
    }
    // The corners share one colour, which is why blendForDraw can test the alpha of a single
    // corner.
    quad_.bl.colors = quad_.br.colors = quad_.tl.colors = quad_.tr.colors = c;
}

void Sprite::setColor(const Color3B& color) {
    Node::setColor(color);
    updateQuadColor();
}

void Sprite::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    updateQuadColor();
}

void Sprite::setFlipX(bool flip) {
    if (flipX_ == flip) return;
    flipX_ = flip;
    // Both parts are needed: the coordinates mirror the picture, and the vertices mirror the place
    // of a trimmed picture inside the content size.
    updateQuadVertices();
    updateQuadTexCoords();
}

void Sprite::setFlipY(bool flip) {
    if (flipY_ == flip) return;
    flipY_ = flip;
    updateQuadVertices();
    updateQuadTexCoords();
}

void Sprite::setShaderProgram(GLProgram* program) {
    // Retained before the old one is released, because setting the same program again has no early
    // return and could otherwise destroy it.
    if (program) program->retain();
    if (program_) program_->release();
    program_ = program;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // The frame may be the one already held, so it is retained before the release.
    frame->retain();
    if (displayFrame_) displayFrame_->release();
    displayFrame_ = frame;
    // Must come before setTextureRect, which places the vertices with this offset.
    unflippedOffsetInPoints_ = frame->getOffset();
    if (frame->getTexture() != texture_) setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

SpriteFrame* Sprite::getSpriteFrame() const {
    // Builds a new frame from the current state on each call, so compare with isFrameDisplayed and
    // not by pointer.
    return SpriteFrame::create(texture_, rect_, rectRotated_, unflippedOffsetInPoints_, contentSize_);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Only the texture and rectangle are compared; frames differing just in offset, rotation or
    // original size count as the same.
    return frame && frame->getTexture() == texture_ && frame->getRect() == rect_;
}

// An object that is not a SpriteFrame casts to null, which setSpriteFrame ignores.
void Sprite::setDisplayFrameObject(Ref* frame) { setSpriteFrame(dynamic_cast<SpriteFrame*>(frame)); }

Ref* Sprite::getDisplayFrameObject() const {
    // The held frame is returned while it still matches; after a direct change of texture or
    // rectangle, a new frame is built and takes its place.
    if (displayFrame_ && isFrameDisplayed(displayFrame_)) return displayFrame_;
    if (!texture_) return nullptr;
    SpriteFrame* frame = getSpriteFrame();
    // Held by the sprite, so the returned pointer needs no release by the caller, but it lasts
    // only until the held frame is replaced unless the caller retains it.
    frame->retain();
    if (displayFrame_) displayFrame_->release();
    displayFrame_ = frame;
    return frame;
}

V3F_C4B_T2F_Quad Sprite::transformedQuad(const AffineTransform& t) const {
    // Works on a copy, so quad_ stays in node space and can be drawn again under another
    // transform.
    V3F_C4B_T2F_Quad q = quad_;
    for (V3F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
        Point p = t.apply(Point(v->vertices.x, v->vertices.y));
        v->vertices.x = p.x;
        v->vertices.y = p.y;
    }
    return q;
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    V3F_C4B_T2F_Quad q = transformedQuad(transform);
    renderer->drawQuad(q, texture_, program_, blendForDraw(*renderer));
}

const BlendFunc& Sprite::blendForDraw(const Renderer& renderer) const {
    // An opaque picture at full opacity through an alpha blend gives its own
    // colour exactly (source alpha 1, destination factor 0): with blending
    // off the same pixels come out without reading the target, which the
    // software rasterizer fills much faster.
    bool alphaBlend =
        blendFunc_ == BlendFunc::ALPHA_PREMULTIPLIED || blendFunc_ == BlendFunc::ALPHA_NON_PREMULTIPLIED;
    // A shader program rules out the shortcut because it may output another alpha than the texture
    // and vertex colour suggest, and the reasoning above holds only for the additive blend
    // equation.
    if (alphaBlend && texture_ && texture_->isOpaque() && quad_.bl.colors.a == 255 && program_ == nullptr &&
        renderer.getBlendEquation() == BlendEquation::kAdd) {
        return BlendFunc::DISABLE;
    }
    return blendFunc_;
}

}  // namespace stage
