#include "platform/UrlLauncher.h"

#include "platform/GuiDispatcher.h"
#include "platform/InstalledBackend.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace {

InstalledBackend<UrlLauncher, UnavailableUrlLauncher> installedLauncher;

// xdg-open may take many seconds to try every opener it knows before it
// gives up, and one that it starts in the foreground keeps it running for as
// long as the browser stays open. Only the child's end tells.
void AwaitVerdict(pid_t child, std::weak_ptr<GuiDispatcher> dispatcher, std::function<void()> failed)
{
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    if (ended != child || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        return;
    // The window or the program may have closed meanwhile: a dispatcher that
    // is gone or shut down runs nothing.
    if (std::shared_ptr<GuiDispatcher> receiver = dispatcher.lock())
        receiver->RunOnGuiThread(failed);
}

}

XdgOpenLauncher::XdgOpenLauncher(std::weak_ptr<GuiDispatcher> dispatcher) : dispatcher(std::move(dispatcher)) {}

void XdgOpenLauncher::Open(const std::string& url, std::function<void()> failed)
{
    std::string program = "xdg-open";
    char* arguments[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) {
        failed();
        return;
    }
    // The waiter holds no reference to this launcher, which may be replaced
    // or destroyed before the child ends.
    std::thread(AwaitVerdict, child, dispatcher, std::move(failed)).detach();
}

void UnavailableUrlLauncher::Open(const std::string&, std::function<void()> failed)
{
    failed();
}

UrlLauncher& GetUrlLauncher()
{
    return installedLauncher.Get();
}

void SetUrlLauncher(std::shared_ptr<UrlLauncher> launcher)
{
    installedLauncher.Install(std::move(launcher));
}
