/*
 * Keeps one function-local static hook for the colour dialog and one for the pop-up menu, each
 * built on first use. Each Choose function calls its hook when one is set and otherwise shows the
 * real wx colour dialog or pop-up menu. Setting an empty std::function makes the hook test false,
 * so the real dialog is used again.
 */
#include "app/datalist/DataListDialogs.h"

#include <wx/colordlg.h>
#include <wx/menu.h>
#include <wx/window.h>

namespace {

DataSetColorChooser& ColorChooserHook()
{
    static DataSetColorChooser hook;
    return hook;
}

DataListMenuChooser& MenuChooserHook()
{
    static DataListMenuChooser hook;
    return hook;
}

bool ShowColourDialog(wxWindow& owner, const wxColour& start, wxColour& chosen)
{
    wxColourData data;
    data.SetChooseFull(true);
    data.SetColour(start);
    wxColourDialog dialog(&owner, &data);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // Written only on OK, so a cancelled dialog leaves chosen unchanged.
    chosen = dialog.GetColourData().GetColour();
    return true;
}

}

void SetDataSetColorChooser(DataSetColorChooser chooser)
{
    ColorChooserHook() = std::move(chooser);
}

bool ChooseDataSetColor(wxWindow& owner, const wxColour& start, wxColour& chosen)
{
    const DataSetColorChooser& choose = ColorChooserHook();
    return choose ? choose(owner, start, chosen) : ShowColourDialog(owner, start, chosen);
}

void SetDataListMenuChooser(DataListMenuChooser chooser)
{
    MenuChooserHook() = std::move(chooser);
}

int ChooseDataListMenuItem(wxWindow& owner, wxMenu& menu)
{
    const DataListMenuChooser& choose = MenuChooserHook();
    // GetPopupMenuSelectionFromUser shows the menu at the pointer and gives wxID_NONE when it is
    // dismissed.
    return choose ? choose(owner, menu) : owner.GetPopupMenuSelectionFromUser(menu);
}
