#include "XWindowGeometry.h"

#include <gdk/gdkx.h>

wxSize XWindowSize(unsigned long window)
{
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    if (!window || !XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth))
        return wxSize();
    return wxSize(static_cast<int>(width), static_cast<int>(height));
}
