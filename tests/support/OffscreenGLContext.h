#pragma once

#include <string>

// An OpenGL context of the compatibility profile with a small RGBA8 and
// 24-bit depth pbuffer on Mesa's surfaceless display, sharing nothing with
// any other context. Throws std::runtime_error naming the step that failed.
struct SurfacelessContext
{
    void* display = nullptr;
    void* surface = nullptr;
    void* context = nullptr;
};
SurfacelessContext MakeSurfacelessContext();
void DestroySurfacelessContext(const SurfacelessContext& made);

// The one OpenGL context of a test program: EGL on Mesa's surfaceless
// platform (llvmpipe), compatibility profile, with a small RGBA8 and 24-bit
// depth pbuffer. It needs no X server. Tests draw into framebuffer objects and
// read the pixels back.
class OffscreenGLContext
{
public:
    // Makes the context, makes it current on this thread and loads the GL
    // entry points. Throws std::runtime_error naming the step that failed:
    // a GL test fails without a context, it never skips.
    OffscreenGLContext();
    ~OffscreenGLContext();

    OffscreenGLContext(const OffscreenGLContext&) = delete;
    OffscreenGLContext& operator=(const OffscreenGLContext&) = delete;

    void MakeCurrent();
    // No context is current afterwards, as after another window closed.
    void Release();

    // The program's context while it exists, else null.
    static OffscreenGLContext* Instance();

private:
    SurfacelessContext made;
};
