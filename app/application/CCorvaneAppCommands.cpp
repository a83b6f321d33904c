/*
 * Binds the application's menu commands to CCorvaneApp handlers and implements those handlers: the
 * about and preferences dialogs, new and open, exit, and the help pages. AddCommandHandlers
 * registers each command id with OnCommand. The handlers act on the active window's document, on
 * new atlas windows, or on every main frame.
 */
#include "app/application/CCorvaneApp.h"

#include "app/application/HelpPages.h"
#include "app/dialogs/CAboutDlg.h"
#include "app/dialogs/FileChooserDialog.h"
#include "app/dialogs/PreferencesDialog.h"
#include "app/docview/Document.h"
#include "app/docview/DocumentFrame.h"
#include "app/docview/DocumentTemplate.h"
#include "app/frame/CMainFrame.h"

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

}

void CCorvaneApp::AddCommandHandlers()
{
    // Wraps a member handler so it fits OnCommand's callback, ignoring the callback's int
    // argument.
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
    // This command is registered separately because its handler takes an argument; null makes it
    // fetch the atlas list itself.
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
    // The active window's top-level parent is used, so focus inside a child control still finds
    // its frame.
    auto* frame = dynamic_cast<DocumentFrame*>(active ? wxGetTopLevelParent(active) : nullptr);
    // The document has nothing to save: it starts over in its own window.
    if (Document* document = frame ? frame->GetActiveDocument() : nullptr) {
        document->OnNewDocument();
        return;
    }
    // With no document frame active, a new window asks the user for its atlas (0).
    OpenAtlasWindow(0);
}

void CCorvaneApp::OnFileNewWindow()
{
    OpenAtlasWindow(0);
}

void CCorvaneApp::OnFileOpen()
{
    const std::string path = ChooseFileToOpen(".xpz", "Corvane Data Files (*.xpz)|*.xpz|All Files (*.*)|*.*||");
    // An empty path, or a template that does not exist yet, opens nothing.
    if (!path.empty() && documentTemplate)
        documentTemplate->OpenDocumentFile(path);
}

void CCorvaneApp::OnAppExit()
{
    wxWindow* main = GetTopWindow();
    // The windows are collected first, so closing them does not change the list being walked. Only
    // CMainFrame windows are closed; other top-level windows are left open.
    std::vector<wxWindow*> others;
    for (wxWindow* window : wxTopLevelWindows)
        if (window != main && dynamic_cast<CMainFrame*>(window))
            others.push_back(window);
    for (wxWindow* window : others)
        window->Close(true);
    // The main window is null when no top window is set.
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
    OpenAtlasWebSite();
}

void CCorvaneApp::OnHelpOnlineHelp()
{
    OpenOnlineHelp();
}

void CCorvaneApp::OnHelpReleaseNotes()
{
    OpenReleaseNotes();
}
