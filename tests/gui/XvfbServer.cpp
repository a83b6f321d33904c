#include "XvfbServer.h"

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

[[noreturn]] void RunServer(int displayFd)
{
    // A test process that crashes must not leave its server behind.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
    }
    std::string fd = std::to_string(displayFd);
    // No reset when the last client leaves: a reset drops every client that
    // is connecting meanwhile, and that client then cannot open the display.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-screen", "0",
           "1280x1024x24", static_cast<char*>(nullptr));
    _exit(127);
}

// The server writes its display number and a line feed once it takes
// connections; an end of file before that means it did not start.
std::string ReadDisplayNumber(int fd)
{
    std::string number;
    char c = 0;
    while (true) {
        ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || c == '\n')
            break;
        number += c;
    }
    return number;
}

}

XvfbServer::XvfbServer()
{
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("Could not make a pipe for Xvfb.");
    pid = fork();
    if (pid == 0) {
        close(fds[0]);
        RunServer(fds[1]);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        throw std::runtime_error("Could not start Xvfb.");
    }
    std::string number = ReadDisplayNumber(fds[0]);
    close(fds[0]);
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        throw std::runtime_error("Xvfb did not start (is it installed?).");
    }
    displayName = ":" + number;
}

XvfbServer::~XvfbServer()
{
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}
