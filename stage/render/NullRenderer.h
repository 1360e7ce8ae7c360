// A renderer that draws nothing, for logic tests and runs without a GL
// context; it still batches and counts, so frame statistics stay meaningful.
// Main thread only.
#pragma once

#include "stage/render/Renderer.h"

namespace stage {

class NullRenderer : public Renderer {
public:
    NullRenderer() = default;

protected:
    void submitQuads(const V3F_C4B_T2F_Quad*, size_t, Texture2D*, GLProgram*, const BlendFunc&) override {}
    void submitCustom(const CustomDraw&) override {}
    void applyBlendEquation(BlendEquation) override {}
    void applyScissor(bool, int, int, int, int) override {}
    void applyRenderTarget(const RenderTarget&, const Mat4&) override {}
    void applyClear(const Color4F&, unsigned int) override {}
};

}  // namespace stage
