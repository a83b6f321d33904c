#pragma once

#include <wx/dialog.h>

class VersionQuery;
class wxStaticText;

// Offers the newer build that the update feed announced. Its first button
// opens the build's download address in the user's browser, where the user
// fetches and installs it: the program installs nothing behind the
// system's package manager.
class ApplicationUpdateDialog : public wxDialog
{
public:
    explicit ApplicationUpdateDialog(wxWindow* parent = nullptr);

    // The query must outlive the dialog's modal run.
    void SetVersionQuery(VersionQuery* query) { this->query = query; }

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnOK(wxCommandEvent& event);

    VersionQuery* query = nullptr;
    wxStaticText* message = nullptr;
};
