/*
 * Finds the per-user folders named by the XDG base directory rules, and the running program's own
 * file. HomeFolder takes $HOME, else the password database entry for the real user id, and accepts
 * only an absolute path. XdgFolder prefers an absolute environment variable, else a folder under
 * that home, then creates the folder, so a caller gets an existing directory or nothing.
 */
#include "platform/SystemFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace {

std::optional<std::filesystem::path> HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::filesystem::path(home);
    // The password entry covers a session started without HOME; an entry whose directory is
    // missing or relative is refused just like a relative HOME.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
        return std::filesystem::path(entry->pw_dir);
    return std::nullopt;
}

// The XDG rules ignore a variable that is unset, empty or not absolute.
std::optional<std::filesystem::path> XdgFolder(const char* variable, const char* fallbackInHome)
{
    std::filesystem::path folder;
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') {
        folder = value;
    } else {
        std::optional<std::filesystem::path> home = HomeFolder();
        if (!home)
            return std::nullopt;
        folder = *home / fallbackInHome;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The is_directory check refuses a path that exists but is not a directory, so a caller never
    // gets a plain file back.
    if (error || !std::filesystem::is_directory(folder, error))
        return std::nullopt;
    return folder;
}

}

std::optional<std::filesystem::path> LocalApplicationDataFolder()
{
    // With XDG_DATA_HOME unset and HOME at /home/u, this yields /home/u/.local/share.
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::optional<std::filesystem::path> RoamingApplicationDataFolder()
{
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::optional<std::filesystem::path> ExecutableFile()
{
    std::error_code error;
    // /proc/self/exe is a symbolic link to the executable, so reading it gives the program's path.
    std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || file.empty())
        return std::nullopt;
    return file;
}
