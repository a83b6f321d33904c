/*
 * Saves each variable's value before a change and restores it at destruction; the working
 * directory is handled the same way.
 */
#include "support/ScopedEnvironment.h"

#include <cstdlib>
#include <filesystem>

ScopedEnvironment::~ScopedEnvironment()
{
    // Newest first undoes repeats: with X unset, Set X a then Set X b saves "unset" then "a", so X
    // ends unset.
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
        if (it->second)
            setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            unsetenv(it->first.c_str());
    }
}

void ScopedEnvironment::Remember(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    // An absent variable is kept as an empty optional, unlike one set to an empty string.
    saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
}

void ScopedEnvironment::Set(const std::string& name, const std::string& value)
{
    Remember(name);
    setenv(name.c_str(), value.c_str(), 1);
}

void ScopedEnvironment::Unset(const std::string& name)
{
    Remember(name);
    unsetenv(name.c_str());
}

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::string& path)
    : previous(std::filesystem::current_path().string())
{
    std::filesystem::current_path(path);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory()
{
    std::error_code error;
    // The error_code form keeps the destructor from throwing; on failure the directory stays as it
    // is.
    std::filesystem::current_path(previous, error);
}
