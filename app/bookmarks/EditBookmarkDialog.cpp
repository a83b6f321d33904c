/*
 * Builds the modal Bookmark dialog: a name field, a column of seven check boxes each tied to one
 * bit of the settings mask, and Save and Cancel buttons, all sized in dialog units so the layout
 * follows the font. The constructor sets the boxes from the mask. Both buttons copy the boxes and
 * the name back through ReadBack. Save only closes the dialog when at least one box is checked and
 * the name is not empty.
 */
#include "app/bookmarks/EditBookmarkDialog.h"

#include "core/UserMessages.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

struct SettingBox
{
    int id;
    const char* text;
    // The settings-mask bit this box sets; the table is in tab order, not bit order.
    int bit;
    // Dialog units above the box: the boxes stand in three groups.
    int gapAbove;
};

constexpr int kNameFieldId = 1029;
// Matches the Data Filter entry's bit in the table.
constexpr int kDataFilterBit = 0x01;

// In tab order: the structure and data settings, the camera, the slices
// and clipping.
constexpr SettingBox kSettingBoxes[] = {
    {1032, "Atlas Structures", 0x02, 0},   {1030, "Data Filter", 0x01, 1},  {1031, "Data Thresholds", 0x40, 0},
    {1033, "View Angle", 0x04, 5},         {1034, "View Zoom", 0x08, 1},    {1035, "Atlas Sections", 0x10, 5},
    {1036, "Clipping Planes", 0x20, 1},
};

} // namespace

// With a document tab in front the given mask is ignored: only the data filter is checked and
// every box is disabled, so that choice cannot be changed.
EditBookmarkDialog::EditBookmarkDialog(wxWindow* parent, int mask, bool documentTabInFront)
    : wxDialog(parent, wxID_ANY, "Bookmark"),
      settingsMask(documentTabInFront ? kDataFilterBit : mask)
{
    // 146 dialog units wide; -1 leaves the height to the control.
    nameField = new wxTextCtrl(this, kNameFieldId, wxEmptyString, wxDefaultPosition,
                               wxSize(ConvertDialogToPixels(wxSize(146, 0)).x, -1));
    auto* boxColumn = new wxBoxSizer(wxVERTICAL);
    // boxes and kSettingBoxes share the index, so the table needs an entry for each of the seven
    // boxes.
    for (size_t i = 0; i < boxes.size(); ++i) {
        const SettingBox& setting = kSettingBoxes[i];
        boxes[i] = new wxCheckBox(this, setting.id, setting.text);
        boxes[i]->SetValue((settingsMask & setting.bit) != 0);
        boxes[i]->Enable(!documentTabInFront);
        // One dialog unit plus the group gap: View Angle and Atlas Sections get 6 units above
        // them, Data Filter and the other second boxes of a group 2, the rest 1.
        boxColumn->AddSpacer(ConvertDialogToPixels(wxSize(0, setting.gapAbove + 1)).y);
        boxColumn->Add(boxes[i]);
    }
    auto* save = new wxButton(this, wxID_OK, "Save");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    // Enter in the name field then presses Save.
    save->SetDefault();
    auto* nameLabel = new wxStaticText(this, wxID_ANY, "Name:");

    const int margin = ConvertDialogToPixels(wxSize(7, 0)).x;
    // Used both as the label's minimum width and as the box column's left indent, so the boxes
    // line up with the start of the name field.
    const int labelWidth = ConvertDialogToPixels(wxSize(26, 0)).x;
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameLabel->SetMinSize(wxSize(labelWidth, -1));
    nameRow->Add(nameLabel, 0, wxALIGN_CENTER_VERTICAL);
    nameRow->Add(nameField, 1, wxALIGN_CENTER_VERTICAL);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->AddStretchSpacer();
    buttonRow->Add(save);
    buttonRow->AddSpacer(ConvertDialogToPixels(wxSize(5, 0)).x);
    buttonRow->Add(cancel);

    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(nameRow, 0, wxEXPAND);
    content->AddSpacer(ConvertDialogToPixels(wxSize(0, 7)).y);
    content->Add(boxColumn, 0, wxLEFT, labelWidth);
    content->AddSpacer(ConvertDialogToPixels(wxSize(0, 10)).y);
    content->Add(buttonRow, 0, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(content, 1, wxEXPAND | wxALL, margin);
    SetSizerAndFit(outer);
    Centre();
    nameField->SetFocus();

    // OnSave ends the dialog itself, and only when its checks pass.
    Bind(wxEVT_BUTTON, &EditBookmarkDialog::OnSave, this, wxID_OK);
    Bind(wxEVT_BUTTON, &EditBookmarkDialog::OnCancel, this, wxID_CANCEL);
}

void EditBookmarkDialog::ReadBack()
{
    // Rebuilt from nothing, so unchecked boxes clear their bits: View Angle and View Zoom alone
    // give 0x04 | 0x08 = 0x0C.
    settingsMask = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i]->IsChecked())
            settingsMask |= kSettingBoxes[i].bit;
    }
    name = nameField->GetValue().utf8_string();
}

void EditBookmarkDialog::OnSave(wxCommandEvent&)
{
    ReadBack();
    // The mask is checked first, so with no box checked and no name only the settings message
    // shows.
    if (settingsMask == 0) {
        ShowErrorMessage("Please select at least 1 setting to bookmark.");
        return;
    }
    if (name.empty()) {
        ShowErrorMessage("Please enter a name for the bookmark.");
        return;
    }
    EndDialog(wxID_OK);
}

void EditBookmarkDialog::OnCancel(wxCommandEvent&)
{
    // Read back on Cancel too, so the getters reflect the boxes as the user left them.
    ReadBack();
    EndDialog(wxID_CANCEL);
}
