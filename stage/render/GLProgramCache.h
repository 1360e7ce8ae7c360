// The standard shader programs, made once and shared: position-texture-
// colour (sprites), position-colour (colour layers), position-texture with a
// uniform colour "u_color" (vec4), and position-texture-colour with an alpha
// test (fragments whose alpha is not above "u_alphaValue" are discarded).
// The cache retains its programs; after a context loss GLProgram::reloadAll
// rebuilds them in place. Main (GL) thread only.
#pragma once

#include <string>

#include "stage/base/Map.h"
#include "stage/render/GLProgram.h"

namespace stage {

class GLProgramCache {
public:
    static constexpr const char* kPositionTextureColor = "ShaderPositionTextureColor";
    static constexpr const char* kPositionColor = "ShaderPositionColor";
    static constexpr const char* kPositionTextureUColor = "ShaderPositionTextureUColor";
    static constexpr const char* kPositionTextureColorAlphaTest = "ShaderPositionTextureColorAlphaTest";

    static GLProgramCache* getInstance();
    /// Releases the cache's programs (tests); they are made again on demand.
    static void destroyInstance();

    /// The program of that key, making a standard one on first use; null for
    /// an unknown key that was never added.
    GLProgram* getProgram(const std::string& key);
    /// Adds (retains) a program under a key, replacing an older one.
    void addProgram(GLProgram* program, const std::string& key);

private:
    GLProgramCache() = default;
    GLProgram* makeStandard(const std::string& key);

    Map<std::string, GLProgram*> programs_;  // retained
};

}  // namespace stage
