#pragma once

#include <filesystem>
#include <string>
#include <system_error>

// Replaces the file's contents with the bytes so that at every moment the
// file is either the old one or the new one, complete: the bytes go to the
// file's name with ".new" appended, every one of them checked as written,
// then to the disk, and only then is the new file renamed over the old.
// False, with the reason in `error`, the old file untouched and the ".new"
// file removed, when any step fails.
bool ReplaceFileContents(const std::filesystem::path& file, const std::string& bytes, std::error_code& error);
