// One frame of a node tree drawn into a recording renderer, for tests that
// check what would be drawn (draw calls, textures, quads) without GL.
#pragma once

#include <vector>

#include "stage/core/Node.h"
#include "stage/render/RecordingRenderer.h"

namespace stage::test {

/// Begins a frame on `renderer`, visits `root` with the identity transform,
/// ends the frame and returns the frame's draw commands (owned by `renderer`).
inline std::vector<const RecordingRenderer::Command*> recordDraws(RecordingRenderer& renderer, Node* root) {
    renderer.beginFrame();
    root->visit(&renderer, AffineTransform::IDENTITY);
    renderer.endFrame();
    return renderer.commandsOfKind(RecordingRenderer::Kind::kDraw);
}

}  // namespace stage::test
