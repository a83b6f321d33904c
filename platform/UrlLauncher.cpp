#include "platform/UrlLauncher.h"

#include "platform/InstalledBackend.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace {

InstalledBackend<UrlLauncher, XdgOpenLauncher> installed;

constexpr std::chrono::seconds kVerdictWait(2);

}

bool XdgOpenLauncher::Open(const std::string& url)
{
    std::string program = "xdg-open";
    char* arguments[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0)
        return false;
    // A desktop with no way to open the address makes xdg-open fail at once,
    // and it returns quickly once a browser has the address. One that it
    // starts in the foreground keeps it waiting: that counts as opened, and
    // it is reaped in the background so that no zombie is left behind.
    const auto deadline = std::chrono::steady_clock::now() + kVerdictWait;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ended < 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

UrlLauncher& GetUrlLauncher()
{
    return installed.Get();
}

void SetUrlLauncher(std::shared_ptr<UrlLauncher> launcher)
{
    installed.Install(std::move(launcher));
}
