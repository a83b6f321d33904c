#include "app/dialogs/FileChooserDialog.h"

#include <wx/app.h>
#include <wx/filedlg.h>

std::string ChooseFileToOpen(const std::string&, const std::string& filter)
{
    // The toolkit reads no empty pair at the end of the list.
    std::string wildcard = filter;
    while (!wildcard.empty() && wildcard.back() == '|')
        wildcard.pop_back();
    wxFileDialog dialog(wxTheApp->GetTopWindow(), wxString(), wxString(), wxString(), wxString::FromUTF8(wildcard),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return std::string();
    return dialog.GetPath().utf8_string();
}
