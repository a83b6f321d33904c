/*
 * Builds the About box as one row: the program icon when one is found, a column with the version
 * line and a description, and an OK button. The dialog is then sized to fit and centred.
 */
#include "app/dialogs/CAboutDlg.h"

#include "app/dialogs/AboutText.h"

#include "core/UserPreferences.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

namespace {
constexpr int kVersionTextId = 1033;
}

CAboutDlg::CAboutDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "About Corvane 2")
    , version(wxString::FromUTF8(AboutVersionText(*UserPreferences::Instance())))
{
    // FromDIP scales the 8-pixel gap to the screen's resolution.
    const int border = FromDIP(8);
    auto* texts = new wxBoxSizer(wxVERTICAL);
    texts->Add(new wxStaticText(this, kVersionTextId, version));
    texts->Add(new wxStaticText(this, wxID_ANY, "Explores three-dimensional brain atlases."), 0, wxTOP, border);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The program's icon is the one its windows carry.
    auto* window = wxDynamicCast(wxGetTopLevelParent(parent), wxTopLevelWindow);
    // With no parent, or a top-level window without a valid icon, the row starts with the texts.
    if (window && window->GetIcon().IsOk())
        row->Add(new wxStaticBitmap(this, wxID_ANY, window->GetIcon()), 0, wxALL, border);
    row->Add(texts, 1, wxALL, border);
    row->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, border);

    SetSizerAndFit(row);
    Centre();
}
