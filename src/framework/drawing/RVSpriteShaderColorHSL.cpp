/*
 * Tints a texture by one colour held in uniforms. The base class's initShader calls
 * onInitShaderEnded to find the uniform locations, and its draw has onDrawBindParameters upload
 * the current values, so a setter takes effect at the next draw. The initial white mask has
 * saturation 0, so the result is grey: pure red, lightness 0.5, comes out as RGB 0.5, 0.5, 0.5.
 */
#include "framework/drawing/RVSpriteShaderColorHSL.h"

#include "stage/base/Create.h"
#include "stage/render/GLProgram.h"

// clang-format off
const char* const rvshader_sprite_color_hsl_frag =
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "uniform float s_scale;\n"
    "uniform float l_scale;\n"
    "uniform vec3 c_mask;\n"
    RVSHADER_HSL_FUNCTIONS
    "void main() {\n"
    "    vec4 base = texture2D(u_texture, v_texCoord);\n"
    "    vec3 baseHSL = RGBToHSL(base.rgb);\n"
    "    vec3 maskHSL = RGBToHSL(c_mask);\n"
    "    vec3 hsl = vec3(maskHSL.x, maskHSL.y * baseHSL.y * s_scale, baseHSL.z * maskHSL.z * l_scale);\n"
    "    gl_FragColor = v_fragmentColor * vec4(HSLToRGB(hsl), base.a);\n"
    "}\n";
// clang-format on

RVSpriteShaderColorHSL* RVSpriteShaderColorHSL::create(const std::string& file) {
    return stage::makeAutoreleased(new RVSpriteShaderColorHSL(), [&](RVSpriteShaderColorHSL* sprite) {
        return sprite->initWithFile(file);
    });
}

RVSpriteShaderColorHSL* RVSpriteShaderColorHSL::createWithTexture(stage::Texture2D* texture) {
    return stage::makeAutoreleased(new RVSpriteShaderColorHSL(), [&](RVSpriteShaderColorHSL* sprite) {
        return sprite->initWithTexture(texture);
    });
}

void RVSpriteShaderColorHSL::onInitShaderEnded() {
    // initShader sets the program before calling this hook, so it can be fetched here.
    stage::GLProgram* program = getShaderProgram();
    saturationScaleLocation = program->getUniformLocation("s_scale");
    luminosityScaleLocation = program->getUniformLocation("l_scale");
    maskColorLocation = program->getUniformLocation("c_mask");
}

void RVSpriteShaderColorHSL::onDrawBindParameters() {
    stage::GLProgram* program = getShaderProgram();
    // Uniform values belong to the program, which sprites of this fragment source share, so each
    // draw must upload its own.
    program->setUniformFloat(saturationScaleLocation, saturationScale);
    program->setUniformFloat(luminosityScaleLocation, luminosityScale);
    program->setUniformVec3(maskColorLocation, maskColor.r / 255.f, maskColor.g / 255.f, maskColor.b / 255.f);
}
