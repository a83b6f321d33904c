/*
 * Keeps the program to one running instance and routes shell commands. A start first asks
 * FindRunningInstance, which makes the socket channel on first use. A later start hands over its
 * open command or an activation, and handedOver records whether the send succeeded. The first
 * start listens through an InstanceMessageReceiver, whose actions call back into this application.
 * Shell commands from either path go through one lazily made DdeCommandRouter, which queues them
 * until the main window is usable.
 */
#include "app/application/CCorvaneApp.h"

#include "app/application/AtlasWindows.h"
#include "app/application/DdeCommandRouter.h"
#include "app/application/InstanceMessageReceiver.h"
#include "app/application/StartupCommandLine.h"
#include "app/docview/DocumentTemplate.h"
#include "app/docview/RecentFileList.h"
#include "app/glwindow/AfterFirstFrame.h"

#include "core/Utf16Text.h"
#include "platform/ShellRegistration.h"
#include "platform/SocketInstanceChannel.h"
#include "platform/SystemFolders.h"
#include "platform_wx/WxGuiDispatcher.h"

#include <wx/toplevel.h>

#include <filesystem>
#include <system_error>
#include <thread>

// What the shell's commands reach of the application.
class CCorvaneApp::ShellCommandTarget : public DdeCommandTarget
{
public:
    explicit ShellCommandTarget(CCorvaneApp& app) : app(app) {}

    // A hidden or disabled window counts as unusable, so the router queues commands while the
    // window is down or disabled.
    bool HasUsableMainWindow() override
    {
        wxWindow* main = app.GetTopWindow();
        return main && main->IsShown() && main->IsEnabled();
    }

    void OpenUrl(const std::u16string& url) override { app.OpenUrl(url); }

    bool ExecuteShellCommand(const std::u16string& command) override
    {
        // Only open-document commands run. Anything else gives an empty file and false, as does a
        // document template that start-up has not made yet.
        std::u16string file = OpenDocumentCommandFile(command);
        if (file.empty() || !app.documentTemplate)
            return false;
        return app.documentTemplate->OpenDocumentFile(std::filesystem::path(Utf16ToUtf8(file))) != nullptr;
    }

private:
    CCorvaneApp& app;
};

// The single-instance members and the atlas windows are complete only here.
CCorvaneApp::CCorvaneApp()
{
    AddCommandHandlers();
}

// A start that ends before its loop never reaches OnExit.
CCorvaneApp::~CCorvaneApp()
{
    StopInstanceServices();
}

bool CCorvaneApp::FindRunningInstance()
{
    // The channel is made once and kept. Without a folder for it no instance can be found, so
    // false reports none running.
    if (!instanceChannel) {
        std::optional<std::filesystem::path> folder = InstanceChannelFolder();
        if (!folder)
            return false;
        instanceChannel = std::make_unique<SocketInstanceChannel>(*folder, dispatcher);
    }
    return instanceChannel->IsAnotherRunning();
}

void CCorvaneApp::PublishMainWindow()
{
    // With no channel, which only FindRunningInstance makes, nothing listens here.
    if (!instanceChannel)
        return;
    InstanceMessageReceiver::Actions actions;
    actions.openUrl = [this](const std::u16string& url) { OpenUrl(url); };
    actions.runCommand = [this](const std::u16string& command) { OnDDECommand(command); };
    actions.activate = [this] { ActivateMainWindow(); };
    // The receiver is kept as a member because the channel is given only its raw pointer.
    instanceReceiver = std::make_unique<InstanceMessageReceiver>(std::move(actions));
    instanceChannel->Listen(instanceReceiver.get());
}

DdeCommandRouter& CCorvaneApp::ShellCommands()
{
    // The target is made before the router, which keeps a reference to it. Both are made once, on
    // the first command or replay.
    if (!ddeCommands) {
        shellCommandTarget = std::make_unique<ShellCommandTarget>(*this);
        ddeCommands = std::make_unique<DdeCommandRouter>(*shellCommandTarget);
    }
    return *ddeCommands;
}

bool CCorvaneApp::OnDDECommand(const std::u16string& command)
{
    return ShellCommands().OnDDECommand(command);
}

void CCorvaneApp::ReplayQueuedDdeCommands()
{
    ShellCommands().ReplayQueuedDdeCommands();
}

void CCorvaneApp::RegisterShellFileTypes()
{
    std::optional<std::filesystem::path> program = ExecutableFile();
    if (!program)
        return;
    // Quitting does not wait for the desktop's tools either: what they did
    // not finish is found missing and done at the next start.
    RunAfterFirstFrame(
        [program = *program] { std::thread([program] { ShellRegistration::Register(program); }).detach(); });
}

std::vector<std::string> CCorvaneApp::CommandLineArguments() const
{
    std::vector<std::string> arguments;
    // Index 0 is the program itself, so only the user's arguments are passed on, converted to
    // UTF-8.
    for (int index = 1; index < argc; ++index)
        arguments.push_back(argv[index].utf8_string());
    return arguments;
}

std::optional<std::u16string> CCorvaneApp::CommandLineDdeCommand() const
{
    std::error_code error;
    // Without a readable working folder a relative file cannot be resolved, so no command is made.
    // Example: /dde and map.x started in folder D give [open("D/map.x")], while an absolute file
    // stays as it is under the path join.
    const std::filesystem::path workingFolder = std::filesystem::current_path(error);
    if (error)
        return std::nullopt;
    return ShellOpenCommand(ParseStartupCommandLine(CommandLineArguments()), workingFolder);
}

void CCorvaneApp::ForwardToRunningInstance(const std::optional<std::u16string>& command)
{
    // A command travels as Execute; without one, the other instance is only asked to bring its
    // main window forward.
    if (command)
        SendToRunningInstance({InstanceMessage::Kind::Execute, 0, *command});
    else
        SendToRunningInstance({InstanceMessage::Kind::Activate, 0, u""});
}

void CCorvaneApp::SendToRunningInstance(const InstanceMessage& message)
{
    // Needs the channel made by FindRunningInstance. handedOver keeps whether Send reported that
    // the message went through.
    handedOver = instanceChannel->Send(message);
}

void CCorvaneApp::ActivateMainWindow()
{
    auto* main = wxDynamicCast(GetTopWindow(), wxTopLevelWindow);
    if (!main)
        return;
    // Restores a minimized window before showing and raising it; a top window that is not
    // top-level is left alone.
    main->Iconize(false);
    main->Show();
    main->Raise();
}

void CCorvaneApp::StopInstanceServices()
{
    // The channel, which holds the receiver's pointer, goes first so it cannot deliver to a
    // destroyed receiver. A second call finds both empty and does nothing.
    instanceChannel.reset();
    instanceReceiver.reset();
}
