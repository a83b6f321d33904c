/*
 * Starts the program as a fixed chain of StartupServices calls: network library, settings, atlases
 * and document template, then the command line and any running instance, shell registration and
 * the first window, and last showing the window and starting the queries. A step that fails shows
 * its message, if it has one, and RunStartup returns false. A request handed to a running instance
 * also ends this start with false.
 */
#include "app/application/StartupSequence.h"

#include "app/application/StartupCommandLine.h"

#include <boost/format.hpp>

#include <exception>
#include <optional>

namespace {

constexpr const char* kNetworkFailed = "The network library could not be started.";
constexpr const char* kAtlasesFailed = "Could not initialize Corvane atlases.";
constexpr const char* kFilesMissing =
    "Corvane could not launch because one or more files are missing. Please try reinstalling the application.";

// False when no atlas is installed, nor installed by the user now.
bool CheckAtlases(StartupServices& services)
{
    try {
        // When no atlas is counted, the installer runs. A throw from either call shows the atlas
        // message, with the error's text when it has one, and counts as no atlas.
        return services.CountAtlases() > 0 || services.InstallFirstAtlases();
    } catch (const std::exception& error) {
        services.ShowMessage((boost::format("%1%\n\n%2%") % kAtlasesFailed % error.what()).str());
    } catch (...) {
        services.ShowMessage(kAtlasesFailed);
    }
    return false;
}

bool OpenFirstWindow(StartupServices& services, const StartupCommandLine& commandLine,
                     const std::optional<std::string>& link)
{
    // OpenUrl and OpenNewWindow return nothing, so their success is judged by whether a main
    // window stands afterwards.
    switch (ChooseFirstWindow(commandLine, link.has_value())) {
    case FirstWindow::Url:
        services.OpenUrl(*link);
        return services.HasMainWindow();
    case FirstWindow::New:
        services.OpenNewWindow();
        return services.HasMainWindow();
    case FirstWindow::AtlasForDde:
        if (!commandLine.file.empty())
            services.RunOpenCommand(commandLine.file);
        return services.OpenAtlasWindow(kDdeStartAtlasId);
    case FirstWindow::OpenFile:
        return services.OpenFile(commandLine.file);
    }
    return false;
}

}

bool RunStartup(StartupServices& services, const std::vector<std::string>& arguments)
{
    if (!services.StartNetworkLibrary()) {
        services.ShowMessage(kNetworkFailed);
        return false;
    }
    services.LoadSettings();
    if (!CheckAtlases(services))
        return false;
    if (!services.MakeDocumentTemplate())
        return false;

    StartupCommandLine commandLine = ParseStartupCommandLine(arguments);
    // The running instance is looked up before the link is read, but a malformed link still ends
    // start-up with its message before anything is forwarded.
    bool anotherRunning = services.FindRunningInstance();
    std::optional<std::string> link;
    try {
        link = FindUrlArgument(commandLine.rawLine);
    } catch (const std::exception& error) {
        services.ShowMessage(error.what());
        return false;
    }
    // A link goes before a "/dde" file; with neither, the running instance is only brought to the
    // front.
    if (anotherRunning) {
        if (link)
            services.ForwardLinkToRunningInstance(*link);
        else if (commandLine.shellCommand == StartupCommandLine::ShellCommand::Dde && !commandLine.file.empty())
            services.ForwardFileToRunningInstance(commandLine.file);
        else
            services.ActivateRunningInstance();
        return false;
    }
    // Only the instance that stays registers: a start that hands its request
    // over ends before the desktop's tools would be done.
    services.RegisterShellFileTypes();

    try {
        services.CountAtlases();
    } catch (...) {
        services.ShowMessage(kFilesMissing);
        return false;
    }
    if (!OpenFirstWindow(services, commandLine, link))
        return false;

    services.ShowMainWindow();
    services.PublishMainWindow();
    services.ReplayQueuedDdeCommands();
    services.StartQueries();
    return true;
}
