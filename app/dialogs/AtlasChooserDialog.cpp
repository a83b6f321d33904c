#include "app/dialogs/AtlasChooserDialog.h"

#include "app/dialogs/AtlasChoices.h"
#include "app/widgets/GuardedHandler.h"

#include "atlas/AtlasSet.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

namespace {
constexpr int kAtlasListId = 1039;
}

AtlasChooserDialog::AtlasChooserDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Atlases")
{
    list = new wxListBox(this, kAtlasListId);
    for (const std::string& name : AtlasChoiceNames(*AtlasSet::Instance()))
        list->Append(wxString::FromUTF8(name));
    if (list->GetCount() > 0)
        list->SetSelection(0);

    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(new wxButton(this, wxID_OK, "Open"));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "Cancel"));
    buttons->Realize();

    auto* layout = new wxBoxSizer(wxVERTICAL);
    layout->Add(list, 1, wxEXPAND | wxALL, FromDIP(8));
    layout->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
    SetSizer(layout);
    // Sized by its client area: a window sized whole is shown before its
    // size and place reach the window manager, which then puts a dialog
    // without a parent (at the first start no window is shown yet) where it
    // likes.
    SetClientSize(ConvertDialogToPixels(wxSize(184, 186)));
    Centre();

    Bind(wxEVT_BUTTON, &AtlasChooserDialog::OnOpen, this, wxID_OK);
    list->Bind(wxEVT_LISTBOX_DCLICK, &AtlasChooserDialog::OnOpen, this);
}

void AtlasChooserDialog::OnOpen(wxCommandEvent&)
{
    RunGuardedHandler([this] {
        EndModal(wxID_OK);
        selectedIndex = ChosenAtlasIndex(list->GetSelection(), AtlasSet::Instance()->GetCount());
    });
}
