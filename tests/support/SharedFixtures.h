#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Fixture generators take seconds, and every test runs in its own process,
// so their output is written once per build tree and shared. In `command`
// the argument "{out}" stands for the folder the generator writes. Every
// call with the same command, from any test process, gets the same folder;
// concurrent processes wait for the first to finish it, and a change to any
// generator (tests/fixtures, tools) makes a new one. The folder is shared:
// copy whatever a test changes, opens as an atlas or installs over.
std::filesystem::path SharedGeneratedFolder(const std::vector<std::string>& command);

// The newest modification time of the files under the folders, leaving out
// Python's byte-code caches: the stamp that tells generated folders apart.
std::filesystem::file_time_type NewestWriteTime(const std::vector<std::filesystem::path>& folders);

// The shared folder of a python script from tests/fixtures.
std::filesystem::path SharedFixtureFolder(const std::string& script, const std::vector<std::string>& arguments);

// The path of tools/make-demo-atlas.
std::string DemoAtlasMaker();

// The shared folder make-demo-atlas writes with `options`; its atlases lie
// under "Atlases".
std::filesystem::path SharedDemoAtlasFolder(const std::vector<std::string>& options = {});

// This process's own copy of a shared folder, made on first use and removed
// when the process ends.
const std::filesystem::path& ProcessCopyOf(const std::filesystem::path& shared);

// Copies the default demo atlas to destination / "Demo Brain" with its
// service addresses on `serviceBase` (a loopback server's Url("")) and
// returns the copy's folder.
std::filesystem::path CopyDemoAtlasServedAt(const std::filesystem::path& destination, const std::string& serviceBase);
