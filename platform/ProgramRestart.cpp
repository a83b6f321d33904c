/*
 * Launches a program as a separate process with posix_spawn, and relaunches the running
 * executable. StartProgram fills a SpawnSettings, which pairs each init with its destroy so both
 * objects are released on every return path, then builds argv and spawns with this process's
 * environment. StartThisProgramAgain finds its own executable through the /proc/self/exe link and
 * hands it to StartProgram with no arguments.
 */
#include "platform/ProgramRestart.h"

#include <spawn.h>

#include <csignal>
#include <system_error>

extern char** environ;

namespace {

// The spawn attributes and file actions, released whatever happens.
class SpawnSettings
{
public:
    SpawnSettings()
    {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSettings()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
};

}

std::optional<pid_t> StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments)
{
    SpawnSettings settings;
    // The new program must not keep this one's lock files, sockets and
    // display connection alive, nor inherit signals it has blocked or ignored.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    // Descriptors from 3 up are closed in the child. The two flags are what make the empty mask
    // and the all-signals default list take effect; the set calls alone do not.
    if (posix_spawn_file_actions_addclosefrom_np(&settings.actions, 3) != 0 ||
        posix_spawnattr_setsigmask(&settings.attributes, &none) != 0 ||
        posix_spawnattr_setsigdefault(&settings.attributes, &all) != 0 ||
        posix_spawnattr_setflags(&settings.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) != 0)
        return std::nullopt;

    const std::string path = program.string();
    // argv[0] is the full path, so arguments {"-x"} give argv {path, "-x", null}. The pointers
    // point into words, which must stay unchanged until the spawn.
    std::vector<std::string> words{path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    if (posix_spawn(&child, path.c_str(), &settings.actions, &settings.attributes, argv.data(), environ) != 0)
        return std::nullopt;
    return child;
}

bool StartThisProgramAgain()
{
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return !error && StartProgram(executable, {}).has_value();
}
