// GL_CHECK(call) runs a GL call and, in debug and test builds, reports any GL
// error with the call and its file and line through the log; in release
// builds it is the bare call. Only stage/render includes GL headers.
#pragma once

#include <GLES2/gl2.h>

namespace stage {

/// Logs every pending GL error for `call` at `file`:`line`; returns true when
/// there was one.
bool reportGLErrors(const char* call, const char* file, int line);

}  // namespace stage

#if defined(NDEBUG) && !defined(STAGE_KEEP_ASSERTS)
#define GL_CHECK(call) call
#else
#define GL_CHECK(call)                                      \
    do {                                                    \
        call;                                               \
        ::stage::reportGLErrors(#call, __FILE__, __LINE__); \
    } while (0)
#endif
