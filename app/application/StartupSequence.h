#pragma once

#include <string>
#include <vector>

// What start-up asks of the program, one call per step; the application
// carries them out with its windows and services, tests record them.
class StartupServices
{
public:
    virtual ~StartupServices() = default;

    // False when the network library cannot start.
    virtual bool StartNetworkLibrary() = 0;
    // The settings' home and the recent-file list.
    virtual void LoadSettings() = 0;
    // The installed atlases, found on first use; throws when they cannot be
    // read.
    virtual int CountAtlases() = 0;
    // The installer with no atlas installed; whether one is installed after.
    virtual bool InstallFirstAtlases() = 0;
    // The maker of atlas windows; false when it cannot be made.
    virtual bool MakeDocumentTemplate() = 0;
    virtual bool FindRunningInstance() = 0;
    virtual void ForwardLinkToRunningInstance(const std::string& link) = 0;
    // "/dde FILE" hands the running instance its open command.
    virtual void ForwardFileToRunningInstance(const std::string& file) = 0;
    virtual void ActivateRunningInstance() = 0;
    virtual void RegisterShellFileTypes() = 0;
    virtual void OpenUrl(const std::string& link) = 0;
    virtual void OpenNewWindow() = 0;
    virtual bool OpenAtlasWindow(int atlasId) = 0;
    virtual bool OpenFile(const std::string& file) = 0;
    // The shell's open command for a file, run once the main window takes
    // commands.
    virtual void RunOpenCommand(const std::string& file) = 0;
    virtual bool HasMainWindow() = 0;
    // Shows the main window and lets it take dropped files.
    virtual void ShowMainWindow() = 0;
    virtual void PublishMainWindow() = 0;
    virtual void ReplayQueuedDdeCommands() = 0;
    // The version check and the server's atlas list, as they are due.
    virtual void StartQueries() = 0;
    // A message box that the user closes.
    virtual void ShowMessage(const std::string& text) = 0;
};

// The atlas whose window a start for the desktop's open commands shows.
constexpr int kDdeStartAtlasId = 350;

// The program's start from its arguments (without its own name): true when
// a main window stands and the program runs; false when it ends here, with
// whatever message the failing step showed.
bool RunStartup(StartupServices& services, const std::vector<std::string>& arguments);
