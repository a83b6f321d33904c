#include "app/application/CCorvaneApp.h"
#include "app/application/ProgramGlobals.h"
#include "app/glwindow/FirstFrameSignal.h"

#include <cstdlib>

wxIMPLEMENT_APP_NO_MAIN(CCorvaneApp);

int main(int argc, char** argv)
{
    // The program draws through GLX, which needs GTK on X11 (XWayland on a
    // Wayland desktop).
    setenv("GDK_BACKEND", "x11", 1);
    TakeFirstFrameDescriptor();
    // Made before the application object and released after it, whether the
    // program ran or ended during its start.
    ProgramGlobals globals;
    const int status = wxEntry(argc, argv);
    return CCorvaneApp::HandedOverToRunningInstance() ? 0 : status;
}
