#include "platform/UrlLauncher.h"

#include "platform/InstalledBackend.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace {

InstalledBackend<UrlLauncher, XdgOpenLauncher> installed;

}

bool XdgOpenLauncher::Open(const std::string& url)
{
    std::string program = "xdg-open";
    char* arguments[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0)
        return false;
    // xdg-open returns quickly once the browser is handed the URL; reap it
    // in the background so no zombie is left behind.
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
