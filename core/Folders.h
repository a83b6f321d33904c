#pragma once

#include <filesystem>
#include <string>

// The folder with the program's read-only data: "Data" in the working
// directory when there is one, else "Data" beside the executable. Always ends
// in a separator. Throws "Error finding program directory.".
const std::string& GetProgramDataDirectory();

// The root of the installed atlases, without a trailing separator: "Atlases"
// in the working directory or beside the executable, else the per-user
// "Orvex/Corvane 2" data folder, which is created when used.
const std::string& GetAtlasesDirectory();

// The per-user folder for the user's own files, without a trailing separator;
// empty when the system names no such folder. Not created here.
const std::string& GetUserDataDirectory();

// Makes sure a directory exists at the path, creating missing parents and
// replacing a file that stands in its way.
void EnsureDirectory(const std::filesystem::path& path);

// Creates one directory level, replacing a file of that name.
void CreateDataDirectory(const std::filesystem::path& path);

// Forgets the folders found so far; for tests that change the environment.
void ResetFolderCaches();
