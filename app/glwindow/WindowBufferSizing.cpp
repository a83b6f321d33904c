/*
 * Makes a software renderer resize a window's buffers by binding the context to a one-pixel
 * pbuffer for a moment, then calling back to bind it to the window again. It does this inside a
 * GDK X error trap.
 */
#include "app/glwindow/WindowBufferSizing.h"

#include <gdk/gdkx.h>

bool ResizeWindowBuffers(Display* display, GLXFBConfig config, GLXContext context,
                         const std::function<bool()>& bindWindow)
{
    int drawableTypes = 0;
    // Without pbuffer support, or without an answer, nothing is tried and true is returned.
    if (glXGetFBConfigAttrib(display, config, GLX_DRAWABLE_TYPE, &drawableTypes) != Success ||
        !(drawableTypes & GLX_PBUFFER_BIT))
        return true;
    // A refused pbuffer is an X error, which GDK would otherwise end the
    // program for.
    GdkDisplay* gdkDisplay = gdk_x11_lookup_xdisplay(display);
    if (gdkDisplay)
        gdk_x11_display_error_trap_push(gdkDisplay);
    const int onePixel[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
    const GLXPbuffer pbuffer = glXCreatePbuffer(display, config, onePixel);
    bool bound = true;
    // If the pbuffer or that binding fails, bindWindow is not called and bound stays true.
    if (pbuffer && glXMakeContextCurrent(display, pbuffer, pbuffer, context)) {
        bound = bindWindow();
        // Unbinds so the context is not left current on the pbuffer destroyed next.
        if (!bound)
            glXMakeContextCurrent(display, None, None, nullptr);
    }
    if (pbuffer)
        glXDestroyPbuffer(display, pbuffer);
    if (gdkDisplay)
        gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
    return bound;
}
