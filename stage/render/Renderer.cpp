/*
 * Turns the stream of quads and state changes into ordered calls on the back-end hooks. Quads
 * collect in one open batch; a different texture, program or blend, or any scissor, target,
 * equation or clear change, first flushes it, so each quad is drawn under the state it was queued
 * with. Scissors and render targets are stacks whose top entry is applied again after every push
 * and pop. beginFrame resets stacks, batch and counters, and endFrame flushes what remains.
 */
#include "stage/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "stage/base/Macros.h"

namespace stage {

namespace {
// Not owned. When the current renderer is destroyed this becomes null, and no other living
// renderer takes its place.
Renderer* s_current = nullptr;
}  // namespace

Renderer::Renderer() {
    // The first renderer made (the host's) draws render textures and
    // captures unless another is set.
    if (!s_current) s_current = this;
}

Renderer::~Renderer() {
    if (s_current == this) s_current = nullptr;
}

Renderer* Renderer::getCurrent() { return s_current; }
void Renderer::setCurrent(Renderer* renderer) { s_current = renderer; }

void Renderer::beginFrame() {
    // Quads still queued from outside a frame are dropped here, not drawn.
    pending_.clear();
    stats_ = FrameStats{};
    scissors_.clear();
    targets_.clear();
    RenderTarget window;
    window.framebuffer = view_.windowFramebuffer;
    window.viewport = view_.viewport;
    window.sizeInPoints = view_.designSize;
    targets_.push_back(window);
    onBeginFrame();
    // The scissor goes off before the clear below, because glClear is limited to the scissor box;
    // a box left by an unmatched push would leave old pixels outside it.
    applyScissor(false, 0, 0, 0, 0);
    if (equation_ != BlendEquation::kAdd) {
        equation_ = BlendEquation::kAdd;
        applyBlendEquation(equation_);
    }
    applyTopTarget();
    // glClear ignores the viewport: the letterbox bars are cleared too.
    applyClear(Color4F(0, 0, 0, 1), kClearColor | kClearDepth | kClearStencil);
}

void Renderer::endFrame() {
    // Must come before onEndFrame, so that the last batch still belongs to this frame.
    flush();
    onEndFrame();
}

Rect Renderer::pointsToWindowPixels(const Rect& points) const {
    return Rect(points.origin.x * view_.scaleX + view_.viewport.origin.x,
                points.origin.y * view_.scaleY + view_.viewport.origin.y, points.size.width * view_.scaleX,
                points.size.height * view_.scaleY);
}

void Renderer::drawQuads(const V3F_C4B_T2F_Quad* quads, size_t count, Texture2D* texture, GLProgram* program,
                         const BlendFunc& blend) {
    if (count == 0 || quads == nullptr) return;
    // With an empty batch the stored texture, program and blend are stale and are simply
    // overwritten. Otherwise the flush has to run before the assignments below, since it submits
    // with the old values.
    if (!pending_.empty() &&
        (texture != pendingTexture_ || program != pendingProgram_ || blend != pendingBlend_)) {
        flush();
    }
    pendingTexture_ = texture;
    pendingProgram_ = program;
    pendingBlend_ = blend;
    // The quads are copied, so the caller may reuse its array at once.
    pending_.insert(pending_.end(), quads, quads + count);
    countFill(quads, count, blend);
}

void Renderer::countFill(const V3F_C4B_T2F_Quad* quads, size_t count, const BlendFunc& blend) {
    // Points to target pixels, and the target's pixel rectangle (the window's
    // frame, or the whole render texture).
    const RenderTarget& target = getRenderTarget();
    // The bottom entry of targets_ is always the window, so a size above one means a render
    // texture is on top.
    bool window = targets_.size() <= 1;
    float sx = target.sizeInPoints.width > 0 ? target.viewport.size.width / target.sizeInPoints.width : 1;
    float sy = target.sizeInPoints.height > 0 ? target.viewport.size.height / target.sizeInPoints.height : 1;
    float ox = target.viewport.origin.x, oy = target.viewport.origin.y;
    float maxX = window ? view_.frameSizeInPixels.width : target.viewport.size.width;
    float maxY = window ? view_.frameSizeInPixels.height : target.viewport.size.height;
    double filled = 0;
    for (size_t i = 0; i < count; ++i) {
        const V3F_C4B_T2F_Quad& q = quads[i];
        const Vertex3F* v[4] = {&q.bl.vertices, &q.br.vertices, &q.tl.vertices, &q.tr.vertices};
        float x0 = v[0]->x, x1 = v[0]->x, y0 = v[0]->y, y1 = v[0]->y;
        for (const Vertex3F* p : v) {
            x0 = std::min(x0, p->x), x1 = std::max(x1, p->x);
            y0 = std::min(y0, p->y), y1 = std::max(y1, p->y);
        }
        // The quad's area in pixels, times the part of its bounding box
        // inside the target (exact for unrotated quads).
        double area =
            std::fabs((v[1]->x - v[0]->x) * (v[2]->y - v[0]->y) - (v[1]->y - v[0]->y) * (v[2]->x - v[0]->x));
        double boxW = (x1 - x0), boxH = (y1 - y0);
        if (area <= 0 || boxW <= 0 || boxH <= 0) continue;
        // Clips the box to the target. Example: a 100 x 50 point quad from x = -25, y = 0 at scale
        // 2 spans -50 to 150 pixels across, so inW is 150 of 200 and inH is the full 100. Its
        // 20000 pixels times 0.75 add 15000. Scissor boxes are not considered.
        double inW = std::min<double>(x1 * sx + ox, maxX) - std::max<double>(x0 * sx + ox, 0);
        double inH = std::min<double>(y1 * sy + oy, maxY) - std::max<double>(y0 * sy + oy, 0);
        if (inW <= 0 || inH <= 0) continue;
        filled += area * sx * sy * (inW * inH) / (boxW * sx * boxH * sy);
    }
    stats_.pixelsFilled += filled;
    if (blend != BlendFunc::DISABLE) stats_.pixelsBlended += filled;
}

double Renderer::getBlendedScreens() const {
    double screen = static_cast<double>(view_.frameSizeInPixels.width) * view_.frameSizeInPixels.height;
    // Example: 1572864 blended pixels on a 768 x 1024 window (786432 pixels) give 2.0. A frame
    // size of zero gives 0.
    return screen > 0 ? stats_.pixelsBlended / screen : 0;
}

void Renderer::drawCustom(const CustomDraw& command) {
    if (command.quadCount == 0 || command.quads == nullptr) return;
    // Draws the older batched quads first, keeping submission order.
    flush();
    countFill(command.quads, command.quadCount, command.blend);
    submitCustom(command);
    stats_.drawCalls += 1;
    stats_.quads += static_cast<unsigned int>(command.quadCount);
}

void Renderer::flush() {
    if (pending_.empty()) return;
    submitQuads(pending_.data(), pending_.size(), pendingTexture_, pendingProgram_, pendingBlend_);
    stats_.drawCalls += 1;
    stats_.quads += static_cast<unsigned int>(pending_.size());
    pending_.clear();
}

void Renderer::setBlendEquation(BlendEquation equation) {
    if (equation == equation_) return;
    // The equation is not part of the batch comparison in drawQuads, so only this flush keeps
    // queued quads under the old one.
    flush();
    equation_ = equation;
    applyBlendEquation(equation);
}

void Renderer::pushScissorInPixels(const Rect& windowPixels) {
    flush();
    scissors_.push_back(windowPixels);
    applyTopScissor();
}

void Renderer::pushScissorInPoints(const Rect& worldPoints) {
    pushScissorInPixels(pointsToWindowPixels(worldPoints));
}

void Renderer::popScissor() {
    STAGE_ASSERT(!scissors_.empty(), "popScissor without a push");
    // Calling pop_back on an empty vector is undefined, so an unmatched pop returns before
    // touching any state.
    if (scissors_.empty()) return;
    flush();
    scissors_.pop_back();
    applyTopScissor();
}

void Renderer::applyTopScissor() {
    if (scissors_.empty()) {
        applyScissor(false, 0, 0, 0, 0);
        return;
    }
    const Rect& r = scissors_.back();
    // The casts cut toward zero, each value on its own: x 10.7 with width 20.6 becomes 10 and 20.
    applyScissor(true, static_cast<int>(r.origin.x), static_cast<int>(r.origin.y),
                 static_cast<int>(r.size.width), static_cast<int>(r.size.height));
}

void Renderer::pushRenderTarget(const RenderTarget& target) {
    flush();
    if (targets_.empty()) {
        // Outside beginFrame/endFrame (tests, captures before the first
        // frame): popping must still lead back to the window.
        RenderTarget window;
        window.framebuffer = view_.windowFramebuffer;
        window.viewport = view_.viewport;
        window.sizeInPoints = view_.designSize;
        targets_.push_back(window);
    }
    targets_.push_back(target);
    applyTopTarget();
}

void Renderer::popRenderTarget() {
    STAGE_ASSERT(targets_.size() > 1, "popRenderTarget without a push");
    // Keeps the window entry at the bottom of the stack.
    if (targets_.size() <= 1) return;
    flush();
    targets_.pop_back();
    applyTopTarget();
}

// The reference can point into targets_, so do not hold it across a push, a pop or beginFrame.
// Before the first target exists it is a default RenderTarget, not the view's window geometry.
const RenderTarget& Renderer::getRenderTarget() const {
    static const RenderTarget kWindow;
    return targets_.empty() ? kWindow : targets_.back();
}

void Renderer::applyTopTarget() {
    RenderTarget target;
    if (targets_.empty()) {
        target.framebuffer = view_.windowFramebuffer;
        target.viewport = view_.viewport;
        target.sizeInPoints = view_.designSize;
    } else {
        target = targets_.back();
    }
    projection_ =
        Mat4::orthographic(0, target.sizeInPoints.width, 0, target.sizeInPoints.height, -1024, 1024);
    applyRenderTarget(target, projection_);
}

void Renderer::clear(const Color4F& color, unsigned int flags) {
    // Without this, quads queued before the clear would be drawn on top of it.
    flush();
    applyClear(color, flags);
}

// Adds to the counters only: the batch is not flushed and the filled pixels are not changed.
void Renderer::addDrawStats(unsigned int drawCalls, unsigned int quads) {
    stats_.drawCalls += drawCalls;
    stats_.quads += quads;
}

}  // namespace stage
