#include "framework/drawing/RVSpriteShader.h"

#include <map>

#include "framework/drawing/RVSpriteBlendEquation.h"
#include "stage/render/GLProgram.h"
#include "stage/render/Renderer.h"
#include "stage/render/Texture2D.h"

using stage::GLProgram;

namespace {

// The programs of the shader sprites, one per fragment source, retained for
// the life of the process (they follow context losses through reloadAll).
// Programs made without a GL context hold no GL name and are not shared, so
// a sprite made before the context exists does not spoil later ones.
GLProgram* sharedProgram(const char* fragmentSource) {
    static auto* programs = new std::map<const char*, GLProgram*>();
    auto found = programs->find(fragmentSource);
    if (found != programs->end()) return found->second;
    GLProgram* program = GLProgram::createWithSources(GLProgram::kPositionTextureColorVert, fragmentSource);
    if (program && program->getProgram() != 0) {
        program->retain();
        programs->emplace(fragmentSource, program);
    }
    return program;
}

}  // namespace

RVSpriteShader::~RVSpriteShader() {
    if (maskTexture) maskTexture->release();
}

bool RVSpriteShader::initWithTexture(stage::Texture2D* texture) {
    return RVSprite::initWithTexture(texture) && initShader();
}

bool RVSpriteShader::initWithTexture(stage::Texture2D* texture, const stage::Rect& rect) {
    return RVSprite::initWithTexture(texture, rect) && initShader();
}

bool RVSpriteShader::initWithTexture(stage::Texture2D* texture, const stage::Rect& rect, bool rotated) {
    return RVSprite::initWithTexture(texture, rect, rotated) && initShader();
}

bool RVSpriteShader::initShader() {
    GLProgram* program = sharedProgram(getShader_frag());
    if (!program) return false;
    setShaderProgram(program);
    textureUniformLocation = program->getUniformLocation("u_texture");
    maskUniformLocation = program->getUniformLocation("u_mask");
    onInitShaderEnded();
    return true;
}

void RVSpriteShader::setMaskTexture(stage::Texture2D* texture) {
    if (texture) texture->retain();
    if (maskTexture) maskTexture->release();
    maskTexture = texture;
}

void RVSpriteShader::draw(stage::Renderer* renderer, const stage::AffineTransform& transform) {
    if (!renderer || rect_.size.width <= 0 || rect_.size.height <= 0 || !program_) return;
    RVSpriteBlendEquation::applyBlendEquationMode(renderer, blendEquationMode);

    const stage::V3F_C4B_T2F_Quad quad = transformedQuad(transform);
    stage::CustomDraw command;
    command.quads = &quad;
    command.quadCount = 1;
    command.program = program_;
    command.textures[0] = texture_;
    command.textures[1] = maskTexture;
    command.blend = blendFunc_;
    command.bindUniforms = [this](GLProgram* program) {
        program->setUniformInt(textureUniformLocation, 0);
        // The sampler points at unit 1 also without a mask, so an unset mask
        // reads what unit 1 holds rather than the sprite's own texture.
        program->setUniformInt(maskUniformLocation, 1);
        onDrawBindParameters();
    };
    renderer->drawCustom(command);

    if (blendEquationMode != 0) renderer->setBlendEquation(stage::BlendEquation::kAdd);
}
