/*
 * Each hook call becomes one Command appended to commands_, so the list keeps the order in which
 * the base class submitted batches and changed state. A hook starts from a default Command and
 * fills in the fields of its kind, leaving the rest at their defaults. Quads are copied because
 * the base class clears its batch once submitQuads() returns.
 */
#include "stage/render/RecordingRenderer.h"

namespace stage {

// The pointers lead into commands_: recording another command may move the elements and
// clearCommands() destroys them, so use the result before either happens.
std::vector<const RecordingRenderer::Command*> RecordingRenderer::commandsOfKind(Kind kind) const {
    std::vector<const Command*> result;
    for (const Command& command : commands_) {
        if (command.kind == kind) result.push_back(&command);
    }
    return result;
}

void RecordingRenderer::submitQuads(const V3F_C4B_T2F_Quad* quads, size_t count, Texture2D* texture,
                                    GLProgram* program, const BlendFunc& blend) {
    Command command;
    command.kind = Kind::kDraw;
    command.texture = texture;
    command.program = program;
    command.blend = blend;
    command.quads.assign(quads, quads + count);
    commands_.push_back(std::move(command));
}

void RecordingRenderer::submitCustom(const CustomDraw& custom) {
    Command command;
    command.kind = Kind::kCustomDraw;
    command.texture = custom.textures[0];
    command.texture1 = custom.textures[1];
    command.program = custom.program;
    command.blend = custom.blend;
    // bindUniforms is neither called nor kept, so the uniforms it would set leave no trace in the
    // record.
    command.quads.assign(custom.quads, custom.quads + custom.quadCount);
    commands_.push_back(std::move(command));
}

void RecordingRenderer::applyBlendEquation(BlendEquation equation) {
    Command command;
    command.kind = Kind::kBlendEquation;
    command.equation = equation;
    commands_.push_back(std::move(command));
}

void RecordingRenderer::applyScissor(bool enabled, int x, int y, int width, int height) {
    Command command;
    command.kind = Kind::kScissor;
    command.scissorEnabled = enabled;
    // When the test is switched off the box stays at zeros, whatever was passed in.
    if (enabled) {
        command.scissor[0] = x;
        command.scissor[1] = y;
        command.scissor[2] = width;
        command.scissor[3] = height;
    }
    commands_.push_back(std::move(command));
}

void RecordingRenderer::applyRenderTarget(const RenderTarget& target, const Mat4&) {
    Command command;
    command.kind = Kind::kRenderTarget;
    command.target = target;
    commands_.push_back(std::move(command));
}

void RecordingRenderer::applyClear(const Color4F& color, unsigned int flags) {
    Command command;
    command.kind = Kind::kClear;
    command.clearColor = color;
    command.clearFlags = flags;
    commands_.push_back(std::move(command));
}

}  // namespace stage
