#pragma once

#include <wx/dialog.h>

class wxCommandEvent;
class wxListBox;

// Lets the user pick one of the installed atlases for a new window.
class AtlasChooserDialog : public wxDialog
{
public:
    explicit AtlasChooserDialog(wxWindow* parent);

    // The chosen index into the atlas set, or -1 after Cancel.
    virtual int GetSelectedIndex() const { return selectedIndex; }

private:
    void OnOpen(wxCommandEvent& event);

    wxListBox* list = nullptr;
    int selectedIndex = -1;
};
