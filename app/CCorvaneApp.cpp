#include "app/CCorvaneApp.h"

#include "app/AtlasChooserDialog.h"
#include "app/AtlasWindows.h"
#include "app/CCorvaneDoc.h"
#include "app/CCorvaneView.h"
#include "app/CMainFrame.h"
#include "app/FileChooserDialog.h"
#include "app/GuardedHandler.h"
#include "app/docview/Document.h"
#include "app/docview/DocumentTemplate.h"
#include "app/docview/RecentFileList.h"

#include "atlas/AtlasSet.h"
#include "core/ThreadCall.h"
#include "core/UserMessages.h"
#include "core/UserPreferences.h"
#include "platform/SettingsStore.h"
#include "platform_wx/WxClipboard.h"
#include "platform_wx/WxGuiDispatcher.h"
#include "platform_wx/WxMessageBoxes.h"
#include "platform_wx/WxMouseCursor.h"
#include "scene/SceneFactories.h"
#include "scene/SceneVolumeLayerFactory.h"

#include <boost/format.hpp>

#include <exception>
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
    SettingsStore::SetRegistryKey("Orvex", "Corvane 2");
    dispatcher = std::make_shared<WxGuiDispatcher>();
    ThreadCall::SetMainDispatcher(dispatcher);
    SetMessageBoxes(std::make_shared<WxMessageBoxes>());
    SetClipboard(std::make_shared<WxClipboard>());
    SetMouseCursor(std::make_shared<WxMouseCursor>());
    InstallSceneFactories();
    InstallVolumeLayerFactory();

    try {
        AtlasSet::Instance()->GetCount();
    } catch (const std::exception& error) {
        ShowErrorMessage((boost::format("Could not initialize Corvane atlases.\n\n%1%") % error.what()).str());
        return false;
    } catch (...) {
        ShowErrorMessage("Could not initialize Corvane atlases.");
        return false;
    }

    CCorvaneDoc::SetAtlasChooser(ChooseAtlas);
    CCorvaneDoc::SetAtlasWindowActivator([this](int atlasId) { return ActivateAtlasWindow(atlasId); });
    CCorvaneDoc::SetFileChooser(ChooseFileToOpen);
    recentFiles = std::make_unique<RecentFileList>();
    recentFiles->Load();
    documentTemplate = std::make_unique<DocumentTemplate>(
        [] { return std::make_shared<CCorvaneDoc>(); }, [] { return new CMainFrame(); },
        [](DocumentFrame& frame) { return new CCorvaneView(&dynamic_cast<CMainFrame&>(frame)); }, this,
        recentFiles.get());

    std::optional<std::u16string> command = CommandLineDdeCommand();
    if (FindRunningInstance()) {
        ForwardToRunningInstance(command);
        return false;
    }
    // The running instance registered the program when it started; a start
    // that only hands its request over ends without waiting for the tools.
    RegisterShellFileTypes();
    if (command)
        OnDDECommand(*command);
    if (!OpenAtlasWindow(0))
        return false;
    PublishMainWindow();
    ReplayQueuedDdeCommands();
    return true;
}

int CCorvaneApp::OnExit()
{
    RunGuardedHandler([this] { ShutDown(); });
    return wxApp::OnExit();
}

void CCorvaneApp::ShutDown()
{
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
    SetMouseCursor(nullptr);
    SetClipboard(nullptr);
    SetMessageBoxes(nullptr);
}
