#pragma once

#include <wx/menu.h>

// Appends an item that carries one of the program's command ids. Many lie
// above the 16-bit range that wx accepts when an item is made, a limit of
// another platform's resources; wx on GTK keeps any int, so the id is given
// after the item is made.
wxMenuItem* AppendCommandItem(wxMenu& menu, int command, const wxString& label, const wxString& help = wxString(),
                              wxItemKind kind = wxITEM_NORMAL);
