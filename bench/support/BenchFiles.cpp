/*
 * Helpers that let the benchmarks run shell commands, generate their large inputs and read those
 * inputs before timing. RunShell spawns /bin/sh -c and waits for it to finish. The other functions
 * build command lines with Quoted and pass them to RunShell.
 */
#include "BenchFiles.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <stdexcept>

extern char** environ;

namespace fs = std::filesystem;

int RunShell(const std::string& command)
{
    const char* arguments[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t child = 0;
    // The arguments are const char*, but posix_spawn takes char**, so the cast only satisfies that
    // signature.
    if (posix_spawn(&child, arguments[0], nullptr, nullptr, const_cast<char**>(arguments), environ) != 0)
        return -1;
    int status = 0;
    // A child ended by a signal has no exit status, so it counts as -1, like a failed spawn or
    // wait.
    if (waitpid(child, &status, 0) < 0 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

void RunShellPerIteration(benchmark::State& state, const std::string& command)
{
    for (auto _ : state) {
        if (RunShell(command) != 0) {
            // Stops at the first failure, so a broken command is not run again for every remaining
            // iteration.
            state.SkipWithError(("failed: " + command).c_str());
            break;
        }
    }
}

std::string Quoted(const fs::path& path)
{
    std::string quoted(1, '\'');
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

void GenerateOnce(const fs::path& file, const std::string& script)
{
    // An existing file is reused without checking its contents, so deleting it makes the next run
    // write it again.
    if (fs::exists(file))
        return;
    fs::create_directories(file.parent_path());
    std::printf("Writing %s once; later runs reuse it.\n", file.c_str());
    fs::path generator = fs::path(CORVANE_SOURCE_DIR) / "tests" / "fixtures" / script;
    if (RunShell(std::string(CORVANE_BENCH_PYTHON) + " " + Quoted(generator) + " " + Quoted(file)) != 0)
        throw std::runtime_error("Could not write the benchmark input " + file.string() + ".");
}

void WarmPageCache(const fs::path& file)
{
    RunShell("cat " + Quoted(file) + " > /dev/null");
}
