#pragma once

#include "app/docview/CommandTarget.h"

#include <wx/app.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class AtlasWindows;
class AtlasesAvailableQuery;
class CCorvaneDoc;
class DdeCommandRouter;
class DocumentTemplate;
class InstanceChannel;
struct InstanceMessage;
class InstanceMessageReceiver;
class RecentFileList;
class StartupQueries;
class WxGuiDispatcher;

// The program's one application object: it connects the platform services
// to the window system, finds the installed atlases and opens the main
// window; the program ends when that window closes. It is the last target
// of every window's commands.
class CCorvaneApp : public wxApp, public CommandTarget
{
public:
    CCorvaneApp();
    ~CCorvaneApp() override;

    bool OnInit() override;
    int OnExit() override;
    // Also reached by a start that ended before its loop, which skips OnExit.
    void CleanUp() override;

    // Whether this start handed its request to the running instance, which
    // took it: the start succeeded, though it ends without a window.
    static bool HandedOverToRunningInstance() { return handedOver; }

private:
    class StartupActions;

    bool Start();
    // The steps of start-up over this application (CCorvaneAppStartup.cpp).
    bool RunStartupSequence();
    // Runs once, whether the loop ran or not.
    void ShutDown();

    bool shutDown = false;
    std::shared_ptr<WxGuiDispatcher> dispatcher;
    std::unique_ptr<RecentFileList> recentFiles;
    std::unique_ptr<DocumentTemplate> documentTemplate;

    // ---- Single instance, shell commands and shell registration
    //      (CCorvaneAppInstance.cpp) ----
public:
    // Whether another instance of the program already serves this user.
    bool FindRunningInstance();
    // Makes this the instance that later starts reach.
    void PublishMainWindow();
    // Runs a shell command, or queues it while no main window takes input.
    bool OnDDECommand(const std::u16string& command);
    void ReplayQueuedDdeCommands();
    // Registers the document type and the link scheme for the user, in the
    // background: start-up does not wait for the desktop's tools.
    void RegisterShellFileTypes();

private:
    class ShellCommandTarget;

    DdeCommandRouter& ShellCommands();
    // The program's arguments, without its own name.
    std::vector<std::string> CommandLineArguments() const;
    // The shell command that the command line asks for ("/dde" and a file).
    std::optional<std::u16string> CommandLineDdeCommand() const;
    // Hands this start's request to the running instance.
    void ForwardToRunningInstance(const std::optional<std::u16string>& command);
    void ActivateMainWindow();
    void StopInstanceServices();
    void SendToRunningInstance(const InstanceMessage& message);

    inline static bool handedOver = false;

    std::unique_ptr<InstanceChannel> instanceChannel;
    std::unique_ptr<ShellCommandTarget> shellCommandTarget;
    std::unique_ptr<DdeCommandRouter> ddeCommands;
    std::unique_ptr<InstanceMessageReceiver> instanceReceiver;
    // ---- end of single instance ----

    // ---- Atlas windows, links and application commands
    //      (CCorvaneAppWindows.cpp, CCorvaneAppCommands.cpp) ----
public:
    // Runs a zeph link; its errors are shown and end only this link.
    void OpenUrl(const std::u16string& url);
    // The window of an atlas (-1: a window without one) brought to the
    // front, or a new window for it; null when none could be made.
    CCorvaneDoc* ActivateAtlasWindow(int atlasId);
    // A new window for an atlas (0: the user's choice among several, -1:
    // none); null, with the window gone, when it cannot be made.
    CCorvaneDoc* OpenAtlasWindow(int atlasId);
    void RefreshAllViews();
    void HideAllFrames();

    void OnAppAbout();
    // The active window starts over with an atlas of the user's choice; a
    // new window without one.
    void OnFileNew();
    void OnFileNewWindow();
    void OnFileOpen();
    // Closes every atlas window as the user would, the main window last, so
    // the program ends as when its last window closes.
    void OnAppExit();
    void OnViewOptions();
    void OnHelpWebSite();
    void OnHelpOnlineHelp();
    void OnHelpReleaseNotes();

private:
    void AddCommandHandlers();
    // Made with the first window; null before the document template.
    AtlasWindows* Windows();

    std::unique_ptr<AtlasWindows> atlasWindows;
    // ---- end of atlas windows ----

    // ---- Atlas installation (CCorvaneAppInstaller.cpp) ----
public:
    // Download Atlases: the installer over the main window, offering the
    // list that start-up received, or fetching one when null.
    void OnHelpDownloadAtlases(std::shared_ptr<AtlasesAvailableQuery> receivedList);
    // Start-up without any installed atlas: the installer without a parent;
    // whether an atlas is installed afterwards.
    bool InstallFirstAtlases();

private:
    // After installing over open windows: stores what each window keeps,
    // hands the single-instance role on and starts the program anew, then
    // ends this instance.
    void RestartAfterInstalling();
    // ---- end of atlas installation ----

    // ---- Start-up queries (CCorvaneAppQueries.cpp) ----
private:
    class QueryServices;

    // The version check and the server's atlas list, as they are due.
    void StartStartupQueries();
    void CancelStartupQueries();

    std::shared_ptr<QueryServices> queryServices;
    std::shared_ptr<StartupQueries> startupQueries;
    // ---- end of start-up queries ----
};
