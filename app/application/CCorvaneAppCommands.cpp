#include "app/application/CCorvaneApp.h"

#include "app/application/DocumentationFile.h"
#include "app/dialogs/CAboutDlg.h"
#include "app/dialogs/FileChooserDialog.h"
#include "app/dialogs/PreferencesDialog.h"
#include "app/docview/Document.h"
#include "app/docview/DocumentFrame.h"
#include "app/docview/DocumentTemplate.h"
#include "app/frame/CMainFrame.h"
#include "core/UserMessages.h"
#include "platform/UrlLauncher.h"

#include <wx/toplevel.h>

#include <string>
#include <vector>

namespace {

constexpr int kAppAbout = 57664;
constexpr int kFileNew = 57600;
constexpr int kFileOpen = 57601;
constexpr int kFileNewWindow = 32840;
constexpr int kViewOptions = 32794;
constexpr int kHelpWebSite = 32816;
constexpr int kHelpOnlineHelp = 32817;
constexpr int kHelpReleaseNotes = 32818;
constexpr int kHelpDownloadAtlases = 32867;

constexpr const char* kWebSite = "https://atlas.corvane.example/";
constexpr const char* kOnlineHelp = "https://atlas.corvane.example/help";

void OpenWebPage(const std::string& url, const std::string& failure)
{
    if (!GetUrlLauncher().Open(url))
        ShowErrorMessage(failure);
}

}

void CCorvaneApp::AddCommandHandlers()
{
    auto command = [this](int id, void (CCorvaneApp::*handler)()) {
        OnCommand(id, [this, handler](int) { (this->*handler)(); });
    };
    command(kAppAbout, &CCorvaneApp::OnAppAbout);
    command(kFileNew, &CCorvaneApp::OnFileNew);
    command(kFileOpen, &CCorvaneApp::OnFileOpen);
    command(kFileNewWindow, &CCorvaneApp::OnFileNewWindow);
    command(wxID_EXIT, &CCorvaneApp::OnAppExit);
    command(kViewOptions, &CCorvaneApp::OnViewOptions);
    command(kHelpWebSite, &CCorvaneApp::OnHelpWebSite);
    command(kHelpOnlineHelp, &CCorvaneApp::OnHelpOnlineHelp);
    command(kHelpReleaseNotes, &CCorvaneApp::OnHelpReleaseNotes);
    OnCommand(kHelpDownloadAtlases, [this](int) { OnHelpDownloadAtlases(nullptr); });
}

void CCorvaneApp::OnAppAbout()
{
    RefreshAllViews();
    CAboutDlg dialog(GetTopWindow());
    dialog.ShowModal();
}

void CCorvaneApp::OnFileNew()
{
    wxWindow* active = wxGetActiveWindow();
    auto* frame = dynamic_cast<DocumentFrame*>(active ? wxGetTopLevelParent(active) : nullptr);
    // The document has nothing to save: it starts over in its own window.
    if (Document* document = frame ? frame->GetActiveDocument() : nullptr) {
        document->OnNewDocument();
        return;
    }
    OpenAtlasWindow(0);
}

void CCorvaneApp::OnFileNewWindow()
{
    OpenAtlasWindow(0);
}

void CCorvaneApp::OnFileOpen()
{
    const std::string path = ChooseFileToOpen(".xpz", "Corvane Data Files (*.xpz)|*.xpz|All Files (*.*)|*.*||");
    if (!path.empty() && documentTemplate)
        documentTemplate->OpenDocumentFile(path);
}

void CCorvaneApp::OnAppExit()
{
    wxWindow* main = GetTopWindow();
    std::vector<wxWindow*> others;
    for (wxWindow* window : wxTopLevelWindows)
        if (window != main && dynamic_cast<CMainFrame*>(window))
            others.push_back(window);
    for (wxWindow* window : others)
        window->Close(true);
    if (main)
        main->Close(true);
}

void CCorvaneApp::OnViewOptions()
{
    RefreshAllViews();
    PreferencesDialog dialog(GetTopWindow());
    dialog.ShowModal();
}

void CCorvaneApp::OnHelpWebSite()
{
    OpenWebPage(kWebSite, std::string("The Corvane atlas web site cannot be opened from Corvane. Please open a web "
                                      "browser at ") +
                              kWebSite);
}

void CCorvaneApp::OnHelpOnlineHelp()
{
    OpenWebPage(kOnlineHelp, std::string("The Corvane online help cannot be opened from Corvane. Please open a web "
                                         "browser at ") +
                                 kOnlineHelp);
}

void CCorvaneApp::OnHelpReleaseNotes()
{
    try {
        OpenDocumentationFile("Documentation/Readme.txt");
    } catch (...) {
        ShowErrorMessage("The release notes could not be opened. Please check the directory where this application "
                         "is installed for the Readme file");
    }
}
