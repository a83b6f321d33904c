#pragma once

#include <wx/dialog.h>

#include <array>
#include <string>

class wxCheckBox;
class wxCommandEvent;
class wxTextCtrl;

// The modal dialog "Bookmark": the name of a new bookmark and the parts of
// the view state it keeps, one box per bit of the settings mask. ShowModal
// gives wxID_OK for Save and wxID_CANCEL otherwise.
class EditBookmarkDialog : public wxDialog
{
public:
    // While a document tab is in front only the data filter can be kept.
    EditBookmarkDialog(wxWindow* parent, int settingsMask, bool documentTabInFront);

    // As last read from the boxes, also after Cancel.
    int GetSettingsMask() const { return settingsMask; }
    // UTF-8. Not GetName: every wx window has one, naming the window.
    const std::string& GetBookmarkName() const { return name; }

private:
    void OnSave(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void ReadBack();

    wxTextCtrl* nameField = nullptr;
    std::array<wxCheckBox*, 7> boxes{};
    int settingsMask = 0;
    std::string name;
};
