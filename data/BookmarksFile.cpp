#include "data/BookmarksFile.h"

#include "core/FileHelpers.h"
#include "core/Folders.h"
#include "data/BookmarksWriter.h"
#include "platform/DiskSync.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The system's reason for the step that just failed.
std::error_code LastError()
{
    return std::error_code(errno != 0 ? errno : EIO, std::generic_category());
}

bool MakeFolder(const std::string& folder, std::error_code& error)
{
    try {
        EnsureDirectory(folder);
        return true;
    } catch (const std::system_error& failure) {
        error = failure.code();
    } catch (const std::runtime_error&) {
        // Something stood in the folder's way and could not be replaced.
        error = std::make_error_code(std::errc::not_a_directory);
    }
    return false;
}

// Each line feed of the text as a carriage return and line feed.
bool WriteWithCrLf(std::fstream& file, const std::string& text)
{
    std::string converted;
    converted.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            converted += '\r';
        converted += c;
    }
    file.write(converted.data(), static_cast<std::streamsize>(converted.size()));
    file.close();
    return !file.fail();
}

// The file's bytes under the second name, replacing what stood there, as a
// file of their own: a second name of the same file would lose its bytes to
// whatever writes the first in place. The copy is complete on the disk
// before it takes the name, so that no crash leaves half of it there.
bool CopyAsFileOfItsOwn(const fs::path& file, const fs::path& copy, std::error_code& error)
{
    fs::path temporary = copy;
    temporary += ".new";
    std::error_code ignored;
    // A file left there by a crash may have other names too.
    fs::remove(temporary, ignored);
    errno = 0;
    if (fs::copy_file(file, temporary, error) && SyncFileToDisk(temporary)
        && std::rename(temporary.c_str(), copy.c_str()) == 0 && SyncFolderToDisk(copy.parent_path()))
        return true;
    if (!error)
        error = LastError();
    fs::remove(temporary, ignored);
    return false;
}

}

bool SaveBookmarksFile(const std::string& folder, const std::string& text, std::error_code& error)
{
    error.clear();
    if (folder.empty()) {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
        return false;
    }
    if (!MakeFolder(folder, error))
        return false;
    const fs::path base = fs::path(folder) / "Bookmarks";
    const std::string newFile = base.string() + ".new";
    const std::string userFile = base.string() + ".xml";
    const std::string backupFile = base.string() + ".bak";
    std::fstream file;
    errno = 0;
    OpenFileStream(file, newFile.c_str(), std::ios::out);
    if (!file) {
        error = LastError();
        return false;
    }
    errno = 0;
    if (!WriteWithCrLf(file, text) || !SyncFileToDisk(newFile))
        error = LastError();
    else if (FileExists(userFile.c_str()))
        CopyAsFileOfItsOwn(userFile, backupFile, error);
    if (!error) {
        errno = 0;
        if (!RenameFile(newFile.c_str(), userFile.c_str()))
            error = LastError();
    }
    if (error)
        RemoveFile(newFile.c_str());
    return !error;
}

bool SaveBookmarks(const BookmarksTree& tree, const BrainOntology* ontology, std::error_code& error)
{
    return SaveBookmarksFile(GetUserDataDirectory(), ComposeBookmarksXml(tree, ontology), error);
}

bool RestoreBookmarksBackup(const std::string& folder)
{
    const fs::path base = fs::path(folder) / "Bookmarks";
    const fs::path userFile = base.string() + ".xml";
    if (folder.empty() || EntryExists(userFile))
        return false;
    std::error_code error;
    return CopyAsFileOfItsOwn(base.string() + ".bak", userFile, error);
}

void SeparateBookmarksBackup(const std::string& folder)
{
    const fs::path base = fs::path(folder) / "Bookmarks";
    const fs::path userFile = base.string() + ".xml";
    const fs::path backupFile = base.string() + ".bak";
    std::error_code error;
    if (fs::equivalent(userFile, backupFile, error) && !error)
        CopyAsFileOfItsOwn(userFile, backupFile, error);
}
