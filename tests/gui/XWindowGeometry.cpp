/*
 * Reads window geometry straight from the X server through GDK's Xlib display, not from what wx or
 * GTK have stored. XWindowSize asks XGetGeometry for a window's size; XScreenRect finds a
 * top-level window's X window, takes that size and translates its origin into root coordinates.
 * Both return an empty size or rectangle instead of failing.
 */
#include "XWindowGeometry.h"

#include <wx/toplevel.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

Display* XDisplay()
{
    return gdk_x11_display_get_xdisplay(gdk_display_get_default());
}

}

wxSize XWindowSize(unsigned long window)
{
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    // A zero window id or a failed query gives a size of 0 by 0.
    if (!window || !XGetGeometry(XDisplay(), window, &root, &x, &y, &width, &height, &border, &depth))
        return wxSize();
    return wxSize(static_cast<int>(width), static_cast<int>(height));
}

wxRect XScreenRect(const wxTopLevelWindow& window)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(static_cast<GtkWidget*>(window.GetHandle()));
    if (!gdkWindow)
        return wxRect();
    const Window xWindow = gdk_x11_window_get_xid(gdkWindow);
    const wxSize size = XWindowSize(xWindow);
    Window child = 0;
    int x = 0;
    int y = 0;
    // A window reported as 0 by 0 counts as one with no area, like a failed translation.
    if (size == wxSize() ||
        !XTranslateCoordinates(XDisplay(), xWindow, DefaultRootWindow(XDisplay()), 0, 0, &x, &y, &child))
        return wxRect();
    return wxRect(wxPoint(x, y), size);
}
