#pragma once

#include <filesystem>
#include <optional>

// Where the desktop keeps per-user files, following the XDG base directory
// rules. Each folder is created when it is missing; an empty optional means
// the system could not name or create it.
std::optional<std::filesystem::path> LocalApplicationDataFolder();
std::optional<std::filesystem::path> RoamingApplicationDataFolder();

// The running program's own file, from /proc/self/exe.
std::optional<std::filesystem::path> ExecutableFile();
