#pragma once

#include <filesystem>

// Forces a file's contents to the disk; false when it cannot be opened or
// synced.
bool SyncFileToDisk(const std::filesystem::path& file);

// Forces a folder's entries (a rename or a new file in it) to the disk.
bool SyncFolderToDisk(const std::filesystem::path& folder);
