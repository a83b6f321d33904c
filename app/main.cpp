#include "app/CCorvaneApp.h"

#include <cstdlib>

wxIMPLEMENT_APP_NO_MAIN(CCorvaneApp);

int main(int argc, char** argv)
{
    // The program draws through GLX, which needs GTK on X11 (XWayland on a
    // Wayland desktop).
    setenv("GDK_BACKEND", "x11", 1);
    return wxEntry(argc, argv);
}
