#pragma once

#include <GL/glx.h>

#include <functional>

// Mesa's software rasteriser sizes the buffers of a window when a context is
// first bound to it and afterwards only after a swap. A context bound while
// its window was still unsized (GTK gives a new window one pixel) draws the
// window's first frame into buffers of that size, and the frame is lost
// until the next one. Binding the context to a small pbuffer for a moment
// lets the window's buffers go; `bindWindow` binds it back to the window,
// which sizes them anew. Returns false when the context could not be bound
// back (it is then current on nothing); a format without pbuffers, or a
// pbuffer the server refuses, leaves the window's binding as it was.
bool ResizeWindowBuffers(Display* display, GLXFBConfig config, GLXContext context,
                         const std::function<bool()>& bindWindow);
