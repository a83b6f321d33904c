#pragma once

#include <filesystem>
#include <string>

class TaskProgress;

// Writes every file of a downloaded atlas package (a zip archive) below
// `folder`, one entry in memory at a time. Entry names use '/' or '\\'
// between folders; before anything is written, a name that is absolute, has
// a ".." component or names no file raises "Invalid file name in atlas
// package: %1%". With a progress object, every 26 entries it is asked whether
// to stop (UserCancelledOperationException) and told how far the unpacking
// got, as the first half of the progress value.
void UnpackAtlasPackage(const std::string& archivePath, const std::filesystem::path& folder, TaskProgress* progress);
