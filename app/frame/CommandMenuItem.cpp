/*
 * Makes the item with id 0, sets the command id afterwards and lets the menu append the item.
 */
#include "app/frame/CommandMenuItem.h"

wxMenuItem* AppendCommandItem(wxMenu& menu, int command, const wxString& label, const wxString& help, wxItemKind kind)
{
    auto* item = new wxMenuItem(&menu, 0, label, help, kind);
    item->SetId(command);
    return menu.Append(item);
}
