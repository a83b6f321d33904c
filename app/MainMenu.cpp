/*
 * Builds the atlas window's menu bar, here with no menus, and an empty accelerator table.
 */
#include "app/MainMenu.h"

#include <wx/menu.h>

wxMenuBar* CreateMainMenuBar()
{
    return new wxMenuBar();
}

AcceleratorTable MainAccelerators()
{
    return {};
}
