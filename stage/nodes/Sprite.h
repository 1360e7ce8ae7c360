// A textured quad node: a texture (retained) and a rectangle of it in points
// (origin at the texture's top-left), possibly stored rotated, with an offset
// inside an untrimmed content size for sheet frames. Colour and opacity tint
// the vertices (premultiplied: colour times opacity, alpha opacity). The
// default blend is (one, one-minus-source-alpha), or (source-alpha,
// one-minus-source-alpha) for a texture that is not premultiplied; setting
// another texture, or initialising again, resets it. An opaque picture at
// full opacity under an alpha blend is drawn with blending off, which gives
// the same pixels faster. Draws through the
// renderer as one quad in world space, with its shader program (null: the
// standard position-texture-colour one). Shows sprite frames for frame
// animations (setDisplayFrameObject). Main thread only.
#pragma once

#include <string>

#include "stage/actions/FrameDisplay.h"
#include "stage/base/Color.h"
#include "stage/core/Node.h"
#include "stage/render/Renderer.h"

namespace stage {

class GLProgram;
class SpriteFrame;
class Texture2D;

class Sprite : public Node, public FrameDisplay {
public:
    static Sprite* create();
    /// A sprite of a picture file through the texture cache; null when it
    /// does not load.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    /// Null when the frame is null.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// Null when the sprite-frame cache has no such frame.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    ~Sprite() override;

    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);

    /// Retains the new texture; a different one resets the blend function.
    /// A null texture draws an untextured (white, tinted) quad.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    /// The rectangle of the texture shown, in points; also the content size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }

    /// Shows a frame: its texture, rectangle, rotation and offset.
    virtual void setSpriteFrame(SpriteFrame* frame);
    /// A new frame describing what is shown (autoreleased).
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // FrameDisplay: the frame animation hands SpriteFrame objects.
    /// Anything but a SpriteFrame is ignored.
    void setDisplayFrameObject(Ref* frame) override;
    /// The frame last set while it is still what is shown, else a frame
    /// describing what is shown (kept from then on).
    Ref* getDisplayFrameObject() const override;

    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;
    /// Whether colour is multiplied by opacity in the vertices (follows the texture).
    bool isOpacityModifyRGB() const;

    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }
    /// Retained; null means the standard position-texture-colour program.
    void setShaderProgram(GLProgram* program);
    GLProgram* getShaderProgram() const { return program_; }

    /// The quad in node space (before the node's transform).
    const V3F_C4B_T2F_Quad& getQuad() const { return quad_; }
    /// The quad transformed by `transform` (node to world).
    V3F_C4B_T2F_Quad transformedQuad(const AffineTransform& transform) const;

    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    Sprite();
    void updateQuadVertices();
    void updateQuadTexCoords();
    void updateQuadColor();
    void updateBlendFuncForTexture();
    /// The blend the quad is drawn with: blending off for an opaque picture
    /// at full opacity under an alpha blend (the same pixels), else the
    /// sprite's own.
    const BlendFunc& blendForDraw(const Renderer& renderer) const;

    Texture2D* texture_ = nullptr;                 // retained
    GLProgram* program_ = nullptr;                 // retained
    mutable SpriteFrame* displayFrame_ = nullptr;  // retained: the frame shown
    Rect rect_;
    bool rectRotated_ = false;
    Point unflippedOffsetInPoints_;
    Point offsetPosition_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
    V3F_C4B_T2F_Quad quad_;
};

}  // namespace stage
