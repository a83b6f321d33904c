#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ios>
#include <memory>

// True when the path names a file that can be opened for reading; false for
// directories and unreadable files.
bool FileExists(const char* path);

// True when any kind of entry (file, folder, even a dangling link) stands
// at the path; an error counts as absent.
bool EntryExists(const std::filesystem::path& path);

// Deletes a file; true on success.
bool RemoveFile(const char* path);

// Moves a file, replacing the target and copying across file systems; returns
// true only once the moved file has reached the disk.
bool RenameFile(const char* from, const char* to);

char PathSeparator();

// Opens a C stream; null on failure, also when the path names a directory.
FILE* OpenCFile(const char* path, const char* mode);

struct CFileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};
// A C stream that is closed when it goes out of scope.
using CFile = std::unique_ptr<FILE, CFileCloser>;

// Opens a file stream. Failure, also on a directory, sets the fail state and
// errno, and throws only when the stream's exception mask asks for it.
void OpenFileStream(std::fstream& stream, const char* path, std::ios::openmode mode);
