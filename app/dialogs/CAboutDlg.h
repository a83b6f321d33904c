#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

// Shows the program's name, version and build.
class CAboutDlg : public wxDialog
{
public:
    explicit CAboutDlg(wxWindow* parent = nullptr);

private:
    wxString version;
};
