/*
 * Tries two EGL displays in turn and keeps the first on which a config, a context and, for the
 * pbuffer, a surface can be made and made current. The members are filled after that point, so a
 * failed create() leaves the object empty and can be called again. The state cache hears of the
 * context last on creation and first on destruction, so GL calls gated on it happen while the
 * context exists.
 */
#include "stage/render/HeadlessGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "stage/base/Log.h"
#include "stage/render/GLStateCache.h"

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

namespace stage {

namespace {

EGLDisplay surfacelessDisplay() {
    // Querying without a display lists the client extensions and returns null where EGL does not
    // support that, hence the null test before strstr.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless")) return EGL_NO_DISPLAY;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

}  // namespace

HeadlessGLContext::~HeadlessGLContext() { destroy(); }

bool HeadlessGLContext::create() {
    // A second call keeps the existing context, but does not make it current again.
    if (context_) return true;
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};

    struct Attempt {
        EGLDisplay display;
        bool pbuffer;
        const char* name;
    };
    Attempt attempts[] = {{surfacelessDisplay(), false, "surfaceless"},
                          {eglGetDisplay(EGL_DEFAULT_DISPLAY), true, "pbuffer"}};
    for (const Attempt& attempt : attempts) {
        EGLDisplay display = attempt.display;
        if (display == EGL_NO_DISPLAY) continue;
        EGLint major = 0, minor = 0;
        if (!eglInitialize(display, &major, &minor)) continue;
        if (!eglBindAPI(EGL_OPENGL_ES_API)) continue;
        // Left out, EGL_SURFACE_TYPE would default to window-capable configs, so the surfaceless
        // attempt passes 0 to ask for no surface type at all.
        const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                        attempt.pbuffer ? EGL_PBUFFER_BIT : 0,
                                        EGL_RENDERABLE_TYPE,
                                        EGL_OPENGL_ES2_BIT,
                                        EGL_RED_SIZE,
                                        8,
                                        EGL_GREEN_SIZE,
                                        8,
                                        EGL_BLUE_SIZE,
                                        8,
                                        EGL_ALPHA_SIZE,
                                        8,
                                        EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        // eglChooseConfig can succeed with zero matches, so the count is checked as well.
        if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count == 0) {
            // Surfaceless displays may expose configs without a surface type.
            eglTerminate(display);
            continue;
        }
        EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
        if (context == EGL_NO_CONTEXT) {
            eglTerminate(display);
            continue;
        }
        EGLSurface surface = EGL_NO_SURFACE;
        // The surfaceless attempt keeps EGL_NO_SURFACE and is made current without a surface.
        if (attempt.pbuffer) {
            const EGLint pbufferAttribs[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
            surface = eglCreatePbufferSurface(display, config, pbufferAttribs);
            if (surface == EGL_NO_SURFACE) {
                eglDestroyContext(display, context);
                eglTerminate(display);
                continue;
            }
        }
        if (!eglMakeCurrent(display, surface, surface, context)) {
            // Clean-up runs in reverse order of creation: surface, context, then display.
            if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
            eglDestroyContext(display, context);
            eglTerminate(display);
            continue;
        }
        display_ = display;
        context_ = context;
        surface_ = surface;
        platform_ = attempt.name;
        // GL calls now have a current context to reach. This also drops cached state left from an
        // earlier context, whose names mean nothing in the new one.
        GLStateCache::getInstance()->setContextAvailable(true);
        return true;
    }
    log(kLogWarn, "HeadlessGLContext", "no EGL display with a GLES2 context can be made (error 0x%04x)",
        eglGetError());
    return false;
}

bool HeadlessGLContext::makeCurrent() {
    if (!context_) return false;
    return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

void HeadlessGLContext::releaseCurrent() {
    // The members stay set, so isValid() remains true and makeCurrent() can bring the context
    // back.
    if (context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void HeadlessGLContext::destroy() {
    if (!context_) return;
    GLStateCache::getInstance()->setContextAvailable(false);
    // EGL postpones destroying a context or surface that is still current, so both are released
    // first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display_, surface_);
    eglDestroyContext(display_, context_);
    eglTerminate(display_);
    // Null handles make a later destroy(), including the destructor's, return at once, and let
    // create() run again.
    display_ = nullptr;
    context_ = nullptr;
    surface_ = nullptr;
    platform_ = "";
}

}  // namespace stage
