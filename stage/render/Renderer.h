// What nodes draw through. Nodes submit quads in world space (points) with a
// texture, a program and a blend function, plus state changes (scissor,
// render target, blend equation, clear); the renderer batches consecutive
// quads of the same texture, program and blend into one draw, and every
// state change flushes the batch first. The GLES2 renderer draws; a null
// renderer lets logic run without a GL context; a recording renderer lets
// tests see what would be drawn. The director calls beginFrame before
// visiting the running scene and endFrame after it. Main (GL) thread only.
// The renderer does not own the textures and programs it is given: they must
// stay alive until the next flush (nodes keep them retained).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "stage/base/Color.h"
#include "stage/base/Geometry.h"
#include "stage/render/Mat4.h"

namespace stage {

class GLProgram;
class Texture2D;

struct Vertex3F {
    float x = 0, y = 0, z = 0;
};

struct Tex2F {
    float u = 0, v = 0;
};

/// One sprite vertex: 24 bytes, position, normalised colour bytes, texture
/// coordinate (attributes a_position, a_color, a_texCoord).
struct V3F_C4B_T2F {
    Vertex3F vertices;
    Color4B colors;
    Tex2F texCoords;
};
static_assert(sizeof(V3F_C4B_T2F) == 24, "sprite vertices are 24 bytes");

/// A quad in triangle-strip order: bottom-left, bottom-right, top-left,
/// top-right (drawn as the triangles bl-br-tl and br-tr-tl).
struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F bl;
    V3F_C4B_T2F br;
    V3F_C4B_T2F tl;
    V3F_C4B_T2F tr;
};

enum class BlendEquation { kAdd, kSubtract, kReverseSubtract };

/// Where drawing goes: a framebuffer of a size in pixels, with a projection
/// over a size in points (origin bottom-left).
struct RenderTarget {
    /// GL framebuffer name; 0 is the default (window) framebuffer.
    unsigned int framebuffer = 0;
    /// Viewport in pixels of the framebuffer.
    Rect viewport;
    /// The projection's extent in points.
    Size sizeInPoints;
};

/// The GL view's geometry for the frame: the window's size in pixels, the
/// design-to-pixel scale and the viewport rectangle in window pixels.
struct ViewState {
    Size frameSizeInPixels{768, 1024};
    Size designSize{768, 1024};
    float scaleX = 1;
    float scaleY = 1;
    Rect viewport{0, 0, 768, 1024};
    /// The framebuffer that stands for the window (0, or an offscreen one).
    unsigned int windowFramebuffer = 0;
};

enum ClearFlags : unsigned int { kClearColor = 1, kClearDepth = 2, kClearStencil = 4 };

/// A node-driven draw that does not fit a plain batch (shader sprites): the
/// renderer flushes, uses `program` with the built-in uniforms set, applies
/// `blend`, binds `textures[0]` to unit 0 and `textures[1]` (if any) to unit
/// 1, calls `bindUniforms` (which may set the program's own uniforms), then
/// draws the quads and counts one draw call.
struct CustomDraw {
    const V3F_C4B_T2F_Quad* quads = nullptr;
    size_t quadCount = 0;
    GLProgram* program = nullptr;
    Texture2D* textures[2] = {nullptr, nullptr};
    BlendFunc blend;
    std::function<void(GLProgram*)> bindUniforms;
};

/// Counters of the current (or last finished) frame.
struct FrameStats {
    unsigned int drawCalls = 0;
    unsigned int quads = 0;
    /// Pixels the quads covered in their targets (clipped to them), all of
    /// them and those drawn with blending on (which read the target).
    double pixelsFilled = 0;
    double pixelsBlended = 0;
};

class Renderer {
public:
    virtual ~Renderer();

    /// The renderer nodes draw through when none is passed explicitly (render
    /// textures' begin/end, captures); not owned. A renderer made while none
    /// is current becomes current; a destroyed one stops being current.
    /// Null: nothing is drawn.
    static Renderer* getCurrent();
    static void setCurrent(Renderer* renderer);

    /// Starts a frame on the default framebuffer: viewport, projection, clear;
    /// resets the frame counters.
    virtual void beginFrame();
    /// Flushes what is batched and ends the frame.
    virtual void endFrame();

    /// The GL view's geometry; beginFrame uses it for the default target.
    void setViewState(const ViewState& view) { view_ = view; }
    const ViewState& getViewState() const { return view_; }
    /// A world rectangle in points as window pixels: x * scaleX + viewport x,
    /// y * scaleY + viewport y, width * scaleX, height * scaleY.
    Rect pointsToWindowPixels(const Rect& points) const;

    /// Queues quads already in world space. A null program means the standard
    /// position-texture-colour program (position-colour when texture is null).
    void drawQuads(const V3F_C4B_T2F_Quad* quads, size_t count, Texture2D* texture, GLProgram* program,
                   const BlendFunc& blend);
    void drawQuad(const V3F_C4B_T2F_Quad& quad, Texture2D* texture, GLProgram* program,
                  const BlendFunc& blend) {
        drawQuads(&quad, 1, texture, program, blend);
    }
    void drawCustom(const CustomDraw& command);
    /// Sends the batched quads out as one draw.
    void flush();

    /// Sets the blend equation for what follows (flushes first).
    void setBlendEquation(BlendEquation equation);
    BlendEquation getBlendEquation() const { return equation_; }

    /// Scissor boxes. Each push replaces the box (no intersection with an
    /// outer one) and switches the test on; pop goes back to the outer box,
    /// or switches the test off when none is left. Pixels are truncated to
    /// integers.
    void pushScissorInPixels(const Rect& windowPixels);
    /// The rectangle in world points, converted with pointsToWindowPixels.
    void pushScissorInPoints(const Rect& worldPoints);
    void popScissor();

    /// Render targets (render textures): push draws into `target` with the
    /// projection over its size in points; pop restores the previous target,
    /// viewport and projection. Both flush first.
    void pushRenderTarget(const RenderTarget& target);
    void popRenderTarget();
    const RenderTarget& getRenderTarget() const;
    /// Projection of the current target (world points to clip space).
    const Mat4& getProjection() const { return projection_; }

    /// Clears the current target (flushes first; scissor applies).
    void clear(const Color4F& color, unsigned int flags = kClearColor);

    const FrameStats& getFrameStats() const { return stats_; }
    /// The frame's blended fill in full-window equivalents (pixels blended
    /// over the window's pixels).
    double getBlendedScreens() const;
    /// Counts draws a node made itself, outside drawQuads/drawCustom.
    void addDrawStats(unsigned int drawCalls, unsigned int quads);

protected:
    Renderer();

    // Back-end hooks, called in submission order.
    virtual void onBeginFrame() {}
    virtual void onEndFrame() {}
    virtual void submitQuads(const V3F_C4B_T2F_Quad* quads, size_t count, Texture2D* texture,
                             GLProgram* program, const BlendFunc& blend) = 0;
    virtual void submitCustom(const CustomDraw& command) = 0;
    virtual void applyBlendEquation(BlendEquation equation) = 0;
    /// `enabled` false switches the scissor test off (box ignored).
    virtual void applyScissor(bool enabled, int x, int y, int width, int height) = 0;
    virtual void applyRenderTarget(const RenderTarget& target, const Mat4& projection) = 0;
    virtual void applyClear(const Color4F& color, unsigned int flags) = 0;

private:
    void applyTopTarget();
    /// Counts the quads' covered pixels in the current target.
    void countFill(const V3F_C4B_T2F_Quad* quads, size_t count, const BlendFunc& blend);
    void applyTopScissor();

    ViewState view_;
    FrameStats stats_;
    BlendEquation equation_ = BlendEquation::kAdd;
    std::vector<Rect> scissors_;
    std::vector<RenderTarget> targets_;
    Mat4 projection_;

    // The open batch.
    std::vector<V3F_C4B_T2F_Quad> pending_;
    Texture2D* pendingTexture_ = nullptr;
    GLProgram* pendingProgram_ = nullptr;
    BlendFunc pendingBlend_;
};

}  // namespace stage
