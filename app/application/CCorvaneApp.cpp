#include "app/application/CCorvaneApp.h"

#include "app/application/AtlasWindows.h"
#include "app/dialogs/AtlasChooserDialog.h"
#include "app/dialogs/FileChooserDialog.h"
#include "app/document/CCorvaneDoc.h"
#include "app/docview/DocumentTemplate.h"
#include "app/docview/RecentFileList.h"
#include "app/widgets/GuardedHandler.h"

#include "atlas/AtlasSet.h"
#include "core/ThreadCall.h"
#include "core/UserMessages.h"
#include "core/UserPreferences.h"
#include "platform/UrlLauncher.h"
#include "platform_wx/WxClipboard.h"
#include "platform_wx/WxGuiDispatcher.h"
#include "platform_wx/WxMessageBoxes.h"
#include "platform_wx/WxMouseCursor.h"
#include "scene/renderer/SceneFactories.h"
#include "scene/space/SceneVolumeLayerFactory.h"

#include <wx/image.h>

#include <iostream>

namespace {

// A failed toolkit check is the program's fault, not the user's: it goes to
// standard error instead of a modal box that would stop the event loop.
void ReportAssertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                     const wxString& message)
{
    std::cerr << "wxWidgets assertion failed: " << file.utf8_string() << ":" << line << " in "
              << function.utf8_string() << ": " << condition.utf8_string() << " " << message.utf8_string() << "\n";
}

// Asks over the main window, once it is on the screen; the first window is
// still hidden while its atlas is chosen.
int ChooseAtlas()
{
    wxWindow* mainWindow = wxTheApp->GetTopWindow();
    AtlasChooserDialog dialog(mainWindow && mainWindow->IsShown() ? mainWindow : nullptr);
    if (dialog.ShowModal() != wxID_OK)
        return -1;
    return dialog.GetSelectedIndex();
}

}

bool CCorvaneApp::OnInit()
{
    bool started = false;
    RunGuardedHandler([&] { started = Start(); });
    return started;
}

bool CCorvaneApp::Start()
{
    wxSetAssertHandler(ReportAssertion);
    // The clipboard hands images to other programs as PNG.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    dispatcher = std::make_shared<WxGuiDispatcher>();
    ThreadCall::SetMainDispatcher(dispatcher);
    SetMessageBoxes(std::make_shared<WxMessageBoxes>());
    SetClipboard(std::make_shared<WxClipboard>());
    SetMouseCursor(std::make_shared<WxMouseCursor>());
    SetUrlLauncher(std::make_shared<XdgOpenLauncher>(dispatcher));
    InstallSceneFactories();
    InstallVolumeLayerFactory();
    CCorvaneDoc::SetAtlasChooser(ChooseAtlas);
    CCorvaneDoc::SetAtlasWindowActivator([this](int atlasId) { return ActivateAtlasWindow(atlasId); });
    CCorvaneDoc::SetFileChooser(ChooseFileToOpen);
    return RunStartupSequence();
}

int CCorvaneApp::OnExit()
{
    RunGuardedHandler([this] { ShutDown(); });
    return wxApp::OnExit();
}

void CCorvaneApp::CleanUp()
{
    RunGuardedHandler([this] { ShutDown(); });
    wxApp::CleanUp();
}

void CCorvaneApp::ShutDown()
{
    if (shutDown)
        return;
    shutDown = true;
    // While the request queue still stands: it goes only after the
    // application.
    CancelStartupQueries();
    // Workers that still report find no loop to wait for.
    ThreadCall::StopDispatching();
    ThreadCall::SetMainDispatcher(nullptr);
    StopInstanceServices();
    atlasWindows.reset();
    documentTemplate.reset();
    recentFiles.reset();
    CCorvaneDoc::SetAtlasChooser(nullptr);
    CCorvaneDoc::SetAtlasWindowActivator(nullptr);
    CCorvaneDoc::SetFileChooser(nullptr);
    AtlasSet::DestroyInstance();
    UserPreferences::DestroyInstance();
    SetUrlLauncher(nullptr);
    SetMouseCursor(nullptr);
    SetClipboard(nullptr);
    SetMessageBoxes(nullptr);
}
