/*
 * A dialog for the user preferences: check boxes made through AddCheckBox, a multisample choice
 * and an animation-speed slider, with OnOk handling the OK button.
 */
#pragma once

#include <wx/dialog.h>

class wxCheckBox;
class wxChoice;
class wxCommandEvent;
class wxSlider;

// Edits the user preferences; OK stores them, Cancel changes nothing.
class PreferencesDialog : public wxDialog
{
public:
    explicit PreferencesDialog(wxWindow* parent);

private:
    // Makes one check box with the given id, label and starting state for the given sizer, and
    // returns it so the caller can keep it in a field.
    wxCheckBox* AddCheckBox(wxSizer* layout, int id, const char* text, bool value);
    void OnOk(wxCommandEvent& event);

    // Each control pointer stays null until the dialog creates that control.
    wxCheckBox* automaticVersionCheck = nullptr;
    wxCheckBox* autoRotateView = nullptr;
    wxCheckBox* fasterLowerQualityExpressorDrawing = nullptr;
    wxCheckBox* verticalSync = nullptr;
    wxChoice* multisample = nullptr;
    wxSlider* animationSpeed = nullptr;
};
