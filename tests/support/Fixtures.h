#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Runs a fixture generator from tests/fixtures with Debian's python3, which
// has numpy, PIL and nibabel, so fixtures come from tools independent of the
// code under test. Returns the program's exit status.
int RunFixtureScript(const std::string& script, const std::vector<std::string>& arguments);

// Runs a program found on PATH with the given arguments, without a shell.
int RunProgram(const std::vector<std::string>& command);

std::filesystem::path FixturePath(const std::string& relative);
