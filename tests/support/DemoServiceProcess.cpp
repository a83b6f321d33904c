#include "support/DemoServiceProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <stdexcept>

// Passed to posix_spawn so the child gets this process's environment as it is.
extern char** environ;

namespace {

std::filesystem::path ToolsFolder()
{
    // The tools folder is found by joining "tools" to the parent of the test source folder;
    // DemoAtlasMakerPath uses it too.
    return std::filesystem::path(CORVANE_TEST_SOURCE_DIR).parent_path() / "tools";
}

// The first line the child writes, or what came before it closed its side
// or the time ran out.
std::string ReadFirstLine(int fd, std::chrono::seconds timeout)
{
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // Reads one byte at a time so that reading stops exactly at the first newline.
    while (line.empty() || line.back() != '\n') {
        // The time left is worked out again for each byte, so the timeout limits the whole line;
        // with 30 s and 2 s already spent, poll waits at most 28000 ms.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable{fd, POLLIN, 0};
        // Ends on timeout, on a poll error or interrupt, or when nothing became readable.
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0)
            break;
        char c = 0;
        // read returns 0 once every write end is closed, for example when the child exits; the
        // partial line is then returned.
        if (read(fd, &c, 1) != 1)
            break;
        line.push_back(c);
    }
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    return line;
}

}

DemoServiceProcess::DemoServiceProcess(const std::vector<std::string>& extraArguments)
{
    std::vector<std::string> command = {CORVANE_TEST_PYTHON, (ToolsFolder() / "corvane-demo-service").string(),
                                        "--root", CORVANE_TEST_SERVICE_ROOT, "--port", "0"};
    command.insert(command.end(), extraArguments.begin(), extraArguments.end());
    std::vector<char*> arguments;
    for (const std::string& argument : command)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    int pipeEnds[2];
    // With O_CLOEXEC both ends close in the child on exec, and only the copy made by dup2 onto
    // stdout survives. The child therefore holds no read end.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw std::runtime_error("Could not make a pipe for the demo service.");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    // posix_spawn takes arguments[0] as a path and does not search PATH for it.
    int spawned = posix_spawn(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must close here; otherwise read never reports end of file after the
    // child dies, and ReadFirstLine would wait the full 30 seconds.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        child = -1;
        throw std::runtime_error("Could not start the demo service.");
    }
    base = ReadFirstLine(pipeEnds[0], std::chrono::seconds(30));
    close(pipeEnds[0]);
    // rfind with position 0 tests for a prefix. Stop runs before the throw because a destructor
    // does not run for a constructor that throws.
    if (base.rfind("http://127.0.0.1:", 0) != 0) {
        Stop();
        throw std::runtime_error("The demo service did not print its address but \"" + base + "\".");
    }
}

DemoServiceProcess::~DemoServiceProcess()
{
    Stop();
}

int DemoServiceProcess::Stop()
{
    // A child that was never started or is already reaped returns the stored status.
    if (child < 0)
        return exitStatus;
    kill(child, SIGTERM);
    int status = 0;
    // Retries only when a signal interrupts the wait.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by the SIGTERM itself gives -1. A child that handles the signal and exits
    // gives its exit code.
    exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    child = -1;
    return exitStatus;
}

std::string DemoAtlasMakerPath()
{
    return (ToolsFolder() / "make-demo-atlas").string();
}
