/*
 * Runs external programs without a shell and waits for them to finish. A fixture script runs as
 * the test Python interpreter followed by the script's path under the fixtures folder. A result of
 * -1 marks a failure to spawn, to wait, or to exit normally.
 */
#include "support/Fixtures.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

int RunProgram(const std::vector<std::string>& command)
{
    std::vector<char*> arguments;
    for (const std::string& argument : command)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    pid_t child = 0;
    // posix_spawnp looks up the first word on PATH.
    if (posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0)
        return -1;
    int status = 0;
    // A child killed by a signal also gives -1, which no real exit status (0 to 255) can equal.
    if (waitpid(child, &status, 0) < 0 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::filesystem::path FixturePath(const std::string& relative)
{
    return std::filesystem::path(CORVANE_TEST_SOURCE_DIR) / "fixtures" / relative;
}

int RunFixtureScript(const std::string& script, const std::vector<std::string>& arguments)
{
    std::vector<std::string> command = {CORVANE_TEST_PYTHON, FixturePath(script).string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProgram(command);
}
