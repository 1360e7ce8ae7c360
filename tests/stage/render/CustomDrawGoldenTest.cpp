/*
 * Draws through custom shader programs in a real GL context and reads the pixels back. The main
 * test sends two quads through drawCustom with a second texture and its own uniform, then lays a
 * subtracting strip over them, so that each sampled pixel can be computed from the input colours.
 * The other test covers the life of programs: building the standard ones, rejecting bad source,
 * and rebuilding after a context loss.
 */
#include <gtest/gtest.h>

#include "stage/base/RefPtr.h"
#include "stage/image/Image.h"
#include "stage/nodes/RenderTexture.h"
#include "stage/nodes/Sprite.h"
#include "stage/render/GLProgram.h"
#include "stage/render/GLProgramCache.h"
#include "stage/render/Texture2D.h"
#include "support/GLTestContext.h"
#include "support/LogCapture.h"
#include "support/PixelMatchers.h"

namespace stage {
namespace {

using test::pixelNear;

// A single flat colour makes the sampled value independent of texture coordinates and filtering,
// so the expected pixels follow from the colours alone. The image is only needed for the upload
// and is released afterwards; the caller holds the texture.
RefPtr<Texture2D> solidTexture(const Color4B& color) {
    auto* image = new Image();
    image->initWithSize(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) image->setPixel(x, y, color);
    }
    RefPtr<Texture2D> texture = Texture2D::createWithImage(image);
    image->release();
    return texture;
}

class CustomDrawGolden : public test::GLTest {
protected:
    // Takes over a newly created image: the RefPtr adds its own reference, so the creator's is
    // dropped to leave exactly one. Null passes through and gives an empty pointer.
    RefPtr<Image> adopt(Image* image) {
        RefPtr<Image> held(image);
        if (image) image->release();
        return held;
    }
};

// A shader sprite's draw: the standard vertex shader, a fragment shader that
// reads a mask on unit 1 and a uniform of its own, and a blend equation
// around the draw.
TEST_F(CustomDrawGolden, ProgramSeesBothUnitsItsUniformsAndTheBlendEquation) {
    const char* fragment =
        "varying vec4 v_fragmentColor;\n"
        "varying vec2 v_texCoord;\n"
        "uniform sampler2D u_texture;\n"
        "uniform sampler2D u_mask;\n"
        "uniform float u_gain;\n"
        "void main() {\n"
        "    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord) *\n"
        "                   texture2D(u_mask, v_texCoord) * vec4(u_gain, u_gain, u_gain, 1.0);\n"
        "}\n";
    RefPtr<GLProgram> program = GLProgram::createWithSources(GLProgram::kPositionTextureColorVert, fragment);
    ASSERT_TRUE(program);
    int maskLocation = program->getUniformLocation("u_mask");
    int gainLocation = program->getUniformLocation("u_gain");
    // GL reports -1 for a uniform that is unknown or that the linker dropped as unused. Both
    // uniforms contribute to gl_FragColor, so both must be found.
    ASSERT_GE(maskLocation, 0);
    ASSERT_GE(gainLocation, 0);

    RefPtr<Texture2D> yellow = solidTexture(Color4B(255, 255, 0, 255));
    RefPtr<Texture2D> mask = solidTexture(Color4B(255, 128, 255, 255));
    Sprite* sprite = Sprite::createWithTexture(yellow);
    // 4 texels times 4 gives a 16 pixel square; with the origin as anchor, the passes at x 0 and
    // 16 together fill the 32 x 16 target.
    sprite->setScale(4);
    sprite->setAnchorPoint(Point(0, 0));

    RenderTexture* rt = RenderTexture::create(32, 16);
    rt->beginWithClear(0, 0, 0, 1);
    for (int pass = 0; pass < 2; ++pass) {
        sprite->setPositionX(16.f * static_cast<float>(pass));
        // The vertices are placed in target space here, because the draw itself is given no
        // transform.
        V3F_C4B_T2F_Quad quad = sprite->transformedQuad(sprite->getNodeToParentTransform());
        CustomDraw draw;
        draw.quads = &quad;
        draw.quadCount = 1;
        draw.program = program;
        draw.textures[0] = yellow;
        draw.textures[1] = mask;
        // With blending off the shader's output lands in the target unmixed, which gives the
        // subtraction below known values to start from.
        draw.blend = BlendFunc::DISABLE;
        float gain = pass == 0 ? 1.0f : 0.5f;
        // The lambda refers to gain, and quads to a local quad, so both must be used before
        // drawCustom returns and the loop body ends.
        draw.bindUniforms = [&](GLProgram* p) {
            // A sampler uniform holds a texture unit number, not a texture name: 1 matches
            // textures[1] above.
            p->setUniformInt(maskLocation, 1);
            p->setUniformFloat(gainLocation, gain);
        };
        renderer()->drawCustom(draw);
    }
    // Reverse subtract with (one, one): destination minus source.
    RefPtr<Texture2D> greyTexture = solidTexture(Color4B(64, 64, 64, 255));
    // The 4 x 1 rect scaled by 8 makes a strip 32 wide and 8 high along the bottom, leaving the
    // top half untouched for comparison.
    Sprite* grey = Sprite::createWithTexture(greyTexture, Rect(0, 0, 4, 1));
    grey->setAnchorPoint(Point(0, 0));
    grey->setScale(8);
    grey->setBlendFunc(BlendFunc{kBlendOne, kBlendOne});
    // The equation is renderer state, not part of the sprite, so it has to surround the visit and
    // be put back to add for later draws.
    renderer()->setBlendEquation(BlendEquation::kReverseSubtract);
    grey->visit(renderer(), AffineTransform::IDENTITY);
    renderer()->setBlendEquation(BlendEquation::kAdd);
    rt->end();

    RefPtr<Image> image = adopt(rt->newImage());
    // Top half: yellow x mask (1, 0.5, 1) at gain 1 and 0.5.
    EXPECT_TRUE(pixelNear(image->getPixel(4, 2), Color4B(255, 128, 0, 255), 3));
    EXPECT_TRUE(pixelNear(image->getPixel(20, 2), Color4B(128, 64, 0, 255), 3));
    // Bottom strip: (255, 128, 0) - 64 per channel, clamped at 0; alpha 255 - 255.
    EXPECT_TRUE(pixelNear(image->getPixel(4, 14), Color4B(191, 64, 0, 0), 3));
}

TEST_F(CustomDrawGolden, StandardProgramsBuildAndBadSourcesFailWithALog) {
    for (const char* key :
         {GLProgramCache::kPositionTextureColor, GLProgramCache::kPositionColor,
          GLProgramCache::kPositionTextureUColor, GLProgramCache::kPositionTextureColorAlphaTest}) {
        SCOPED_TRACE(key);
        GLProgram* program = GLProgramCache::getInstance()->getProgram(key);
        ASSERT_TRUE(program);
        EXPECT_NE(program->getProgram(), 0u);
    }
    test::LogCapture logs;
    EXPECT_EQ(GLProgram::createWithSources(GLProgram::kPositionTextureColorVert, "void main() { oops }"),
              nullptr);
    EXPECT_TRUE(logs.contains("does not compile"));
    // After a context re-creation every program is rebuilt from its sources.
    GLProgram* sprites = GLProgramCache::getInstance()->getProgram(GLProgramCache::kPositionTextureColor);
    GLProgram::reloadAll();
    EXPECT_NE(sprites->getProgram(), 0u);
    // The program object survives the reload, so pointers to it stay usable, and the rebuilt
    // program must still answer uniform lookups.
    EXPECT_GE(sprites->getUniformLocation(GLProgram::kUniformMVPMatrix), 0);
}

}  // namespace
}  // namespace stage
