// A renderer that records what it would draw, so tests can check draws
// (texture, program, blend, quads), scissor boxes, render targets, clears
// and blend equations in order without comparing pixels. Textures and
// programs are recorded as plain pointers (not retained). Main thread only.
#pragma once

#include <vector>

#include "stage/render/Renderer.h"

namespace stage {

class RecordingRenderer : public Renderer {
public:
    enum class Kind { kDraw, kCustomDraw, kBlendEquation, kScissor, kRenderTarget, kClear };

    struct Command {
        Kind kind = Kind::kDraw;
        // kDraw, kCustomDraw
        Texture2D* texture = nullptr;
        Texture2D* texture1 = nullptr;
        GLProgram* program = nullptr;
        BlendFunc blend;
        std::vector<V3F_C4B_T2F_Quad> quads;
        // kBlendEquation
        BlendEquation equation = BlendEquation::kAdd;
        // kScissor: enabled and the box in whole pixels
        bool scissorEnabled = false;
        int scissor[4] = {0, 0, 0, 0};
        // kRenderTarget
        RenderTarget target;
        // kClear
        Color4F clearColor;
        unsigned int clearFlags = 0;
    };

    RecordingRenderer() = default;

    const std::vector<Command>& getCommands() const { return commands_; }
    /// The recorded commands of one kind, in order.
    std::vector<const Command*> commandsOfKind(Kind kind) const;
    void clearCommands() { commands_.clear(); }

protected:
    void submitQuads(const V3F_C4B_T2F_Quad* quads, size_t count, Texture2D* texture, GLProgram* program,
                     const BlendFunc& blend) override;
    void submitCustom(const CustomDraw& command) override;
    void applyBlendEquation(BlendEquation equation) override;
    void applyScissor(bool enabled, int x, int y, int width, int height) override;
    void applyRenderTarget(const RenderTarget& target, const Mat4& projection) override;
    void applyClear(const Color4F& color, unsigned int flags) override;

private:
    std::vector<Command> commands_;
};

}  // namespace stage
