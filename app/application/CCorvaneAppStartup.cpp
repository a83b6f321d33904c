/*
 * Runs start-up through RunStartup, which calls back into StartupActions for each step. Every step
 * forwards to this application's windows, settings, single-instance channel or command router. The
 * actions object lives only for RunStartupSequence, so anything kept past it captures the
 * application instead. Some steps need earlier ones: the recent-file list from LoadSettings feeds
 * MakeDocumentTemplate, and OpenFile dereferences the template that step makes.
 */
#include "app/application/CCorvaneApp.h"

#include "app/application/InstanceMessageReceiver.h"
#include "app/application/StartupSequence.h"
#include "app/document/CCorvaneDoc.h"
#include "app/docview/DocumentTemplate.h"
#include "app/docview/RecentFileList.h"
#include "app/frame/CMainFrame.h"
#include "app/view/CCorvaneView.h"
#include "app/widgets/GuardedHandler.h"

#include "atlas/AtlasSet.h"
#include "core/UserMessages.h"
#include "core/Utf16Text.h"
#include "platform/InstanceChannel.h"
#include "platform/NetworkLibrary.h"
#include "platform/SettingsStore.h"

#include <wx/toplevel.h>

#include <filesystem>

// Start-up's steps carried out with this application's windows and
// services.
class CCorvaneApp::StartupActions : public StartupServices
{
public:
    explicit StartupActions(CCorvaneApp& app) : app(app) {}

    bool StartNetworkLibrary() override { return ::StartNetworkLibrary(); }

    void LoadSettings() override
    {
        SettingsStore::SetRegistryKey("Orvex", "Corvane 2");
        // The recent-file list is made here, so MakeDocumentTemplate must come after this step or
        // the template gets a null list.
        app.recentFiles = std::make_unique<RecentFileList>();
        app.recentFiles->Load();
    }

    int CountAtlases() override { return AtlasSet::Instance()->GetCount(); }
    bool InstallFirstAtlases() override { return app.InstallFirstAtlases(); }

    bool MakeDocumentTemplate() override
    {
        // The factories make a document, a CMainFrame and a view. The view's reference cast holds
        // because every frame here comes from the second factory. This step always reports
        // success.
        app.documentTemplate = std::make_unique<DocumentTemplate>(
            [] { return std::make_shared<CCorvaneDoc>(); }, [] { return new CMainFrame(); },
            [](DocumentFrame& frame) { return new CCorvaneView(&dynamic_cast<CMainFrame&>(frame)); }, &app,
            app.recentFiles.get());
        return true;
    }

    bool FindRunningInstance() override { return app.FindRunningInstance(); }

    void ForwardLinkToRunningInstance(const std::string& link) override
    {
        // Sent as copied data under the link identifier; the receiver opens it only when the text
        // is not empty.
        app.SendToRunningInstance(
            {InstanceMessage::Kind::CopyData, InstanceMessageReceiver::kLinkIdentifier, Utf8ToUtf16(link)});
    }

    void ForwardFileToRunningInstance(const std::string&) override
    {
        // The file argument is not used. The command is rebuilt from the whole command line, and
        // when that gives none (no /dde switch, no file or no working folder) an activation is
        // sent instead.
        app.ForwardToRunningInstance(app.CommandLineDdeCommand());
    }

    void ActivateRunningInstance() override { app.ForwardToRunningInstance(std::nullopt); }
    void RegisterShellFileTypes() override { app.RegisterShellFileTypes(); }
    void OpenUrl(const std::string& link) override { app.OpenUrl(Utf8ToUtf16(link)); }
    void OpenNewWindow() override { app.OpenAtlasWindow(0); }
    bool OpenAtlasWindow(int atlasId) override { return app.OpenAtlasWindow(atlasId) != nullptr; }

    bool OpenFile(const std::string& file) override
    {
        // Needs the template from MakeDocumentTemplate; a file that fails to open gives false.
        return app.documentTemplate->OpenDocumentFile(std::filesystem::path(file)) != nullptr;
    }

    void RunOpenCommand(const std::string&) override
    {
        // Goes through OnDDECommand, so while the main window is not usable the command is queued
        // for ReplayQueuedDdeCommands.
        if (std::optional<std::u16string> command = app.CommandLineDdeCommand())
            app.OnDDECommand(*command);
    }

    bool HasMainWindow() override
    {
        // A window that could not be made is still listed until the loop
        // deletes it.
        wxWindow* main = app.GetTopWindow();
        return main && !main->IsBeingDeleted() && !wxPendingDelete.Member(main);
    }

    void ShowMainWindow() override
    {
        wxWindow* main = app.GetTopWindow();
        // Assumes a main window exists, as HasMainWindow reports.
        main->Show();
        main->Raise();
        main->DragAcceptFiles(true);
        // The application outlives its windows; these actions do not.
        main->Bind(wxEVT_DROP_FILES, [&application = app](wxDropFilesEvent& event) {
            OpenDroppedFiles(application, event);
        });
    }

    void PublishMainWindow() override { app.PublishMainWindow(); }
    void ReplayQueuedDdeCommands() override { app.ReplayQueuedDdeCommands(); }
    void StartQueries() override { app.StartStartupQueries(); }
    void ShowMessage(const std::string& text) override { ShowErrorMessage(text); }

private:
    static void OpenDroppedFiles(CCorvaneApp& application, wxDropFilesEvent& event)
    {
        RunGuardedHandler([&] {
            // The template is checked for each file; an exception from one opening leaves the
            // later files unopened.
            for (int index = 0; index < event.GetNumberOfFiles(); ++index)
                if (application.documentTemplate)
                    application.documentTemplate->OpenDocumentFile(
                        std::filesystem::path(event.GetFiles()[index].utf8_string()));
        });
    }

    CCorvaneApp& app;
};

bool CCorvaneApp::RunStartupSequence()
{
    StartupActions actions(*this);
    return RunStartup(actions, CommandLineArguments());
}
