/*
 * Checks how the renderer gathers quads into draws and which changes force a batch out. Quads go
 * in through drawQuad, and the RecordingRenderer lists the resulting commands in order, so a test
 * can compare the whole sequence as well as the frame's counters. A pending batch is sent on only
 * by a change of state, a clear, a custom draw or endFrame, which is why the tests end the frame
 * before they count draws. Scissor boxes, render targets and fill counts are checked with numbers
 * worked out from the view's scale and viewport.
 */
#include <gtest/gtest.h>

#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/image/Image.h"
#include "stage/render/NullRenderer.h"
#include "stage/render/RecordingRenderer.h"
#include "stage/render/Texture2D.h"
#include "support/Matchers.h"
#include "support/TestPictures.h"

namespace stage {
namespace {

using Kind = RecordingRenderer::Kind;

class RendererTest : public ::testing::Test {
protected:
    // The two textures show the same picture but are separate objects, which is what makes
    // switching between them a change of state. Commands are cleared after beginFrame because it
    // records a clear of its own, which would shift the lists the tests compare.
    void SetUp() override {
        Image* picture = test::newQuadrantImage(4);
        a = Texture2D::createWithImage(picture);
        b = Texture2D::createWithImage(picture);
        picture->release();
        renderer.beginFrame();
        renderer.clearCommands();
    }
    void TearDown() override { AutoreleasePool::getInstance()->drain(); }

    // Queues a quad whose contents do not matter to the caller: only its texture and blend decide
    // whether it joins the pending batch.
    void quad(Texture2D* texture, const BlendFunc& blend = BlendFunc::ALPHA_PREMULTIPLIED) {
        V3F_C4B_T2F_Quad q;
        renderer.drawQuad(q, texture, nullptr, blend);
    }
    // The kinds alone, in the order recorded, so that a whole frame can be compared with one list.
    std::vector<Kind> kinds() const {
        std::vector<Kind> result;
        for (const auto& c : renderer.getCommands()) result.push_back(c.kind);
        return result;
    }

    RecordingRenderer renderer;
    RefPtr<Texture2D> a, b;
};

TEST_F(RendererTest, ConsecutiveQuadsOfOneStateAreOneDraw) {
    for (int i = 0; i < 5; ++i) quad(a);
    renderer.endFrame();
    auto draws = renderer.commandsOfKind(Kind::kDraw);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->quads.size(), 5u);
    EXPECT_EQ(draws[0]->texture, a.get());
    EXPECT_EQ(renderer.getFrameStats().drawCalls, 1u);
    EXPECT_EQ(renderer.getFrameStats().quads, 5u);
}

TEST_F(RendererTest, EveryStateChangeFlushesFirst) {
    // Each step changes one thing; the batch before it must go out before
    // the change itself is applied.
    quad(a);
    quad(b);                       // texture
    quad(b, BlendFunc::ADDITIVE);  // blend
    renderer.setBlendEquation(BlendEquation::kSubtract);
    quad(b, BlendFunc::ADDITIVE);
    renderer.pushScissorInPixels(Rect(1, 2, 3, 4));
    quad(b, BlendFunc::ADDITIVE);
    RenderTarget target;
    target.framebuffer = 7;
    target.viewport = Rect(0, 0, 16, 16);
    target.sizeInPoints = Size(16, 16);
    renderer.pushRenderTarget(target);
    quad(b, BlendFunc::ADDITIVE);
    // The clear also has to send the pending quad first, or that quad would be drawn over the
    // cleared target instead of being wiped by it.
    renderer.clear(Color4F(0, 0, 0, 0));
    renderer.popRenderTarget();
    renderer.popScissor();
    renderer.setBlendEquation(BlendEquation::kAdd);
    renderer.endFrame();
    std::vector<Kind> expected = {
        Kind::kDraw,         Kind::kDraw,    Kind::kDraw,         Kind::kBlendEquation, Kind::kDraw,
        Kind::kScissor,      Kind::kDraw,    Kind::kRenderTarget, Kind::kDraw,          Kind::kClear,
        Kind::kRenderTarget, Kind::kScissor, Kind::kBlendEquation};
    // Six quads that each differ in state from the one before give six draws, and each draw stands
    // ahead of the change that ended it. The pops at the end find nothing pending, so they add
    // only their own commands.
    EXPECT_EQ(kinds(), expected);
    EXPECT_EQ(renderer.getFrameStats().drawCalls, 6u);
    // Popping the target goes back to the window with the design projection.
    const auto& back = renderer.getCommands()[10];
    EXPECT_EQ(back.target.framebuffer, 0u);
    EXPECT_EQ(back.target.sizeInPoints, Size(768, 1024));
    // Popping the only box turns clipping off.
    EXPECT_FALSE(renderer.getCommands()[11].scissorEnabled);
}

TEST_F(RendererTest, ScissorInPointsUsesTheViewScaleAndViewport) {
    ViewState view;
    view.scaleX = 1.5f;
    view.scaleY = 2.0f;
    view.viewport = Rect(-10, 20, 1152, 2048);
    renderer.setViewState(view);
    renderer.pushScissorInPoints(Rect(10.9f, 5, 100, 50.3f));
    renderer.pushScissorInPoints(Rect(0, 0, 10, 10));
    renderer.popScissor();
    auto boxes = renderer.commandsOfKind(Kind::kScissor);
    // Two pushes and one pop: a pop records the box it goes back to.
    ASSERT_EQ(boxes.size(), 3u);
    // x 10.9 * 1.5 - 10 = 6.35, y 5 * 2 + 20 = 30, 150 wide, 100.6 high: truncated.
    EXPECT_TRUE(boxes[0]->scissorEnabled);
    EXPECT_EQ(std::vector<int>(boxes[0]->scissor, boxes[0]->scissor + 4),
              (std::vector<int>{6, 30, 150, 100}));
    // The inner box is used as given and not cut to the outer one: 0 * 1.5 - 10 = -10 and 0 * 2 +
    // 20 = 20, with a size of 10 * 1.5 by 10 * 2.
    EXPECT_EQ(std::vector<int>(boxes[1]->scissor, boxes[1]->scissor + 4),
              (std::vector<int>{-10, 20, 15, 20}));
    // Popping the inner box goes back to the outer one, still enabled.
    EXPECT_TRUE(boxes[2]->scissorEnabled);
    EXPECT_EQ(std::vector<int>(boxes[2]->scissor, boxes[2]->scissor + 4),
              (std::vector<int>{6, 30, 150, 100}));
    // This conversion keeps fractions, and the whole 768 x 1024 design area lands exactly on the
    // viewport.
    EXPECT_THAT(renderer.pointsToWindowPixels(Rect(0, 0, 768, 1024)),
                test::RectNear(Rect(-10, 20, 1152, 2048), 1e-3));
}

TEST_F(RendererTest, CustomDrawFlushesAndCountsOneDraw) {
    quad(a);
    V3F_C4B_T2F_Quad q;
    CustomDraw custom;
    custom.quads = &q;
    custom.quadCount = 1;
    custom.textures[0] = a.get();
    custom.textures[1] = b.get();
    renderer.drawCustom(custom);
    // The same state as the first quad, yet it cannot join it: the custom draw in between has
    // already sent that batch out, and drawing order must hold.
    quad(a);
    renderer.endFrame();
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::kDraw, Kind::kCustomDraw, Kind::kDraw}));
    EXPECT_EQ(renderer.commandsOfKind(Kind::kCustomDraw)[0]->texture1, b.get());
    EXPECT_EQ(renderer.getFrameStats().drawCalls, 3u);
}

TEST_F(RendererTest, BeginFrameResetsCountersAndClearsTheWindow) {
    quad(a);
    renderer.endFrame();
    // Leaves only what the second beginFrame records, so the single clear found below is its own.
    renderer.clearCommands();
    renderer.beginFrame();
    EXPECT_EQ(renderer.getFrameStats().drawCalls, 0u);
    auto clears = renderer.commandsOfKind(Kind::kClear);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0]->clearFlags, unsigned(kClearColor | kClearDepth | kClearStencil));
}

// Builds a quad from its corners alone, since the fill count depends on the area covered.
V3F_C4B_T2F_Quad rectQuad(float x0, float y0, float x1, float y1) {
    V3F_C4B_T2F_Quad q;
    q.bl.vertices = {x0, y0, 0};
    q.br.vertices = {x1, y0, 0};
    q.tl.vertices = {x0, y1, 0};
    q.tr.vertices = {x1, y1, 0};
    return q;
}

TEST_F(RendererTest, FillIsCountedInTargetPixelsClippedWithBlendedFillApart) {
    // The view: 768 x 1024 points shown at scale 2 in a 1536 x 2048 frame.
    ViewState view;
    view.frameSizeInPixels = Size(1536, 2048);
    view.scaleX = view.scaleY = 2;
    view.viewport = Rect(0, 0, 1536, 2048);
    renderer.setViewState(view);
    // Starts the counters again now that the new view is set.
    renderer.beginFrame();
    renderer.drawQuad(rectQuad(0, 0, 768, 1024), a, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);  // whole window
    // Runs from x 384 to 1152 but the window ends at 768, so only half a screen counts. With
    // blending off it adds to the filled pixels and not to the blended ones.
    renderer.drawQuad(rectQuad(384, 0, 1152, 1024), a, nullptr, BlendFunc::DISABLE);  // half off the right
    RenderTarget small;  // 64 x 64 pixels over 32 x 32 points
    small.viewport = Rect(0, 0, 64, 64);
    small.sizeInPoints = Size(32, 32);
    renderer.pushRenderTarget(small);
    // The target has 64 / 32 = 2 pixels a point, so 16 x 32 points fill 32 x 64 pixels.
    renderer.drawQuad(rectQuad(0, 0, 16, 32), a, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
    renderer.popRenderTarget();
    renderer.endFrame();
    const double screen = 1536.0 * 2048.0;
    EXPECT_DOUBLE_EQ(renderer.getFrameStats().pixelsFilled, screen + screen / 2 + 32 * 64);
    EXPECT_DOUBLE_EQ(renderer.getFrameStats().pixelsBlended, screen + 32 * 64);
    // Blended fill measured in window areas: one full screen plus 2048 pixels out of 1536 * 2048.
    EXPECT_DOUBLE_EQ(renderer.getBlendedScreens(), 1 + 32.0 * 64 / screen);
}

TEST_F(RendererTest, NullRendererCountsTheSameBatches) {
    NullRenderer null;
    null.beginFrame();
    V3F_C4B_T2F_Quad q;
    null.drawQuad(q, a, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
    null.drawQuad(q, a, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
    // The change of texture starts a second batch, so three quads make two draws here just as they
    // would in the recording renderer.
    null.drawQuad(q, b, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
    null.endFrame();
    EXPECT_EQ(null.getFrameStats().drawCalls, 2u);
    EXPECT_EQ(null.getFrameStats().quads, 3u);
}

}  // namespace
}  // namespace stage
