/*
 * Builds an EGL context on Mesa's surfaceless platform in a fixed order: it gets the display
 * through the extension entry point, initializes EGL, binds desktop OpenGL, chooses a config, and
 * creates a 16x16 pbuffer and a compatibility-profile context. OffscreenGLContext owns one such
 * context, makes it current, loads the GL entry points, and then publishes itself through a
 * file-scope pointer for Instance. MakeCurrent and Release keep the current-context report from
 * gl/GLNames in step with EGL. Each step that fails throws a message naming that step together
 * with the EGL error code.
 */
#include "support/OffscreenGLContext.h"

#include "gl/GLNames.h"
#include "gl/GlewEntryPoints.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void Fail(const std::string& step)
{
    // Sixteen bytes hold "0x", up to eight hex digits and the terminator; %04X pads the code to at
    // least four digits.
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    throw std::runtime_error("Offscreen OpenGL: " + step + " failed (EGL error " + std::string(code) + ")");
}

// Set only once construction has succeeded, so a constructor that throws never publishes a
// half-built context.
OffscreenGLContext* instance = nullptr;

EGLDisplay SurfacelessDisplay()
{
    // eglGetPlatformDisplayEXT is an extension function, so it is looked up at run time.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        Fail("eglGetPlatformDisplayEXT");
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
        Fail("the surfaceless display");
    return display;
}

}

SurfacelessContext MakeSurfacelessContext()
{
    EGLDisplay display = SurfacelessDisplay();
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(display, &major, &minor))
        Fail("eglInitialize");
    if (!eglBindAPI(EGL_OPENGL_API))
        Fail("eglBindAPI(EGL_OPENGL_API)");

    // Asks for pbuffer support, desktop OpenGL, 8 bits for each colour channel and 24-bit depth.
    // Only one config is requested, and a configCount of 0 means that none matched.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_DEPTH_SIZE, 24, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount == 0)
        Fail("choosing an RGBA8 and depth-24 pbuffer configuration");

    // The surface only gives the context something to be current on; drawing goes to framebuffer
    // objects.
    const EGLint surfaceAttributes[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE)
        Fail("eglCreatePbufferSurface");

    const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    // The surface is destroyed before the throw, since the caller never receives it.
    if (context == EGL_NO_CONTEXT) {
        eglDestroySurface(display, surface);
        Fail("eglCreateContext (compatibility profile)");
    }
    return {display, surface, context};
}

void DestroySurfacelessContext(const SurfacelessContext& made)
{
    // The context is destroyed before the surface it was bound to.
    eglDestroyContext(made.display, made.context);
    eglDestroySurface(made.display, made.surface);
}

OffscreenGLContext::OffscreenGLContext()
{
    // Mesa's disk shader cache writes from a thread of its own, which the
    // leak checker's stop-the-world at exit can trip over; tests gain nothing
    // from the cache.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    made = MakeSurfacelessContext();
    MakeCurrent();
    // The entry points are loaded only after the context is current.
    if (unsigned error = LoadGlEntryPoints(); error != 0)
        throw std::runtime_error("Offscreen OpenGL: GLEW error " + std::to_string(error));
    instance = this;
}

OffscreenGLContext::~OffscreenGLContext()
{
    // Cleared first, so Instance no longer returns a context that is being torn down.
    instance = nullptr;
    // Names whose owners died while no context was reported current go now.
    if (eglMakeCurrent(made.display, made.surface, made.surface, made.context))
        ReportGLContextCurrent();
    ReportGLContextReleased();
    // Unbinds everything before destruction, so neither the context nor the surface is current
    // when destroyed.
    eglMakeCurrent(made.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    DestroySurfacelessContext(made);
    // No eglTerminate: it unloads the driver, and the driver's own small
    // leaks would then be reported from an unknown module that no
    // suppression can name.
}

void OffscreenGLContext::MakeCurrent()
{
    // The context is reported current only after EGL has succeeded.
    if (!eglMakeCurrent(made.display, made.surface, made.surface, made.context))
        Fail("eglMakeCurrent");
    ReportGLContextCurrent();
}

void OffscreenGLContext::Release()
{
    // The release is reported whatever eglMakeCurrent returns.
    eglMakeCurrent(made.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    ReportGLContextReleased();
}

OffscreenGLContext* OffscreenGLContext::Instance()
{
    return instance;
}
