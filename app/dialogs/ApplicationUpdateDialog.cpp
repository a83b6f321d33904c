/*
 * A modal dialog with a message and two buttons. When the dialog initialises, the message is
 * filled from the version query, and the OK button opens the query's download address in the
 * browser. The query is set from outside and may be null. In that case the placeholder message
 * stays and OK reports that the address cannot be interpreted.
 */
#include "app/dialogs/ApplicationUpdateDialog.h"

#include "app/widgets/GuardedHandler.h"

#include "core/Browser.h"
#include "core/UserPreferences.h"
#include "core/VersionQuery.h"

#include <boost/format.hpp>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <string>

namespace {

constexpr int kMessageId = 1044;

// Only a web address goes to the browser: the feed comes from the network,
// and the desktop would open any other kind of address with whatever
// program handles it.
bool IsWebAddress(const std::string& url)
{
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}

ApplicationUpdateDialog::ApplicationUpdateDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Application Update")
{
    const int border = FromDIP(8);
    message = new wxStaticText(this, kMessageId, "Update available");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "Download and Install"), 0, wxRIGHT, border);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Not Now"));

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(message, 0, wxALL, border);
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, border);
    SetSizer(column);

    Bind(wxEVT_INIT_DIALOG, &ApplicationUpdateDialog::OnInitDialog, this);
    Bind(wxEVT_BUTTON, &ApplicationUpdateDialog::OnOK, this, wxID_OK);
}

void ApplicationUpdateDialog::OnInitDialog(wxInitDialogEvent& event)
{
    RunGuardedHandler([&] {
        if (query) {
            message->SetLabel(wxString::FromUTF8(
                (boost::format("Corvane version %1% is available. You are currently using version %2%. Do you want "
                               "to install this update?") %
                 query->GetVersionString() % UserPreferences::Instance()->GetVersion())
                    .str()));
            message->Wrap(FromDIP(360));
        }
        FindWindow(wxID_OK)->Enable();
        Fit();
        // The dialog was placed for its size before this fit.
        Centre();
    });
    // Skip lets the default initialisation of the dialog run as well.
    event.Skip();
}

void ApplicationUpdateDialog::OnOK(wxCommandEvent&)
{
    RunGuardedHandler([&] {
        std::string url = query ? query->GetDownloadUrl() : "";
        // An address with no slash, or without an http or https prefix, is refused; the dialog
        // stays open and says why.
        if (url.find('/') == std::string::npos || !IsWebAddress(url)) {
            message->SetLabel("Could not download Corvane. Could not interpret download URL");
            // Fit lets the dialog grow to hold the longer message.
            Fit();
            return;
        }
        OpenUrlInBrowser(url.c_str());
        EndModal(wxID_OK);
    });
}
