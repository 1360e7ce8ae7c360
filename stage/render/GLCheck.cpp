#include "stage/render/GLCheck.h"

#include "stage/base/Log.h"

namespace stage {

bool reportGLErrors(const char* call, const char* file, int line) {
    bool any = false;
    // A lost context can report forever; a few errors say enough.
    for (int i = 0; i < 8; ++i) {
        GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        any = true;
        log(kLogWarn, "GL", "error 0x%04x after %s at %s:%d", error, call, file, line);
    }
    return any;
}

}  // namespace stage
