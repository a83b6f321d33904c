#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

// Runs a command through /bin/sh; the exit status, or -1 when it could not
// run or did not exit.
int RunShell(const std::string& command);

// Runs the command once per iteration of the benchmark; a failing command
// ends the benchmark with an error that names it.
void RunShellPerIteration(benchmark::State& state, const std::string& command);

// The path in single quotes for a shell command line.
std::string Quoted(const std::filesystem::path& path);

// Writes a large input once with a generator from tests/fixtures, called
// with the path as its argument, and reuses it in later runs. Throws when
// the generator fails.
void GenerateOnce(const std::filesystem::path& file, const std::string& script);

// Reads the file to /dev/null, so that every contender starts from the
// page cache.
void WarmPageCache(const std::filesystem::path& file);
