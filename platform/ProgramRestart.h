#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

// Starts `program` with `arguments` as a process of its own that may outlive
// this one: it inherits the environment and the working folder, but none of
// this process's open files or sockets, and starts with default signal
// handling. Its process id, or nothing when it could not be started.
std::optional<pid_t> StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments);

// Starts this program's own executable again, without arguments. False when
// it could not be started.
bool StartThisProgramAgain();
