#include "data/BookmarksFile.h"

#include "core/FileHelpers.h"
#include "core/Folders.h"
#include "data/BookmarksWriter.h"
#include "platform/DiskSync.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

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

// A second name for the same bytes, or a copy on the disk where the file
// system has no links; the second name must be free.
bool KeepUnderSecondName(const fs::path& file, const fs::path& secondName)
{
    std::error_code error;
    if (::link(file.c_str(), secondName.c_str()) == 0)
        return true;
    return fs::copy_file(file, secondName, fs::copy_options::none, error) && !error && SyncFileToDisk(secondName);
}

// The current file kept as the backup while it still stands as the user's
// file.
bool KeepBackup(const fs::path& current, const fs::path& backup)
{
    if (EntryExists(backup) && !RemoveFile(backup.c_str()))
        return false;
    return KeepUnderSecondName(current, backup);
}

}

bool SaveBookmarksFile(const std::string& folder, const std::string& text)
{
    if (folder.empty())
        return false;
    try {
        EnsureDirectory(folder);
    } catch (const std::runtime_error&) {
        return false;
    }
    const fs::path base = fs::path(folder) / "Bookmarks";
    const std::string newFile = base.string() + ".new";
    const std::string userFile = base.string() + ".xml";
    const std::string backupFile = base.string() + ".bak";
    std::fstream file;
    OpenFileStream(file, newFile.c_str(), std::ios::out);
    if (!file)
        return false;
    bool saved = WriteWithCrLf(file, text) && SyncFileToDisk(newFile)
                 && (!FileExists(userFile.c_str()) || KeepBackup(userFile, backupFile))
                 && RenameFile(newFile.c_str(), userFile.c_str());
    if (!saved)
        RemoveFile(newFile.c_str());
    return saved;
}

bool SaveBookmarks(const BookmarksTree& tree, const BrainOntology* ontology)
{
    return SaveBookmarksFile(GetUserDataDirectory(), ComposeBookmarksXml(tree, ontology));
}

bool RestoreBookmarksBackup(const std::string& folder)
{
    const fs::path base = fs::path(folder) / "Bookmarks";
    const fs::path userFile = base.string() + ".xml";
    if (folder.empty() || EntryExists(userFile))
        return false;
    return KeepUnderSecondName(base.string() + ".bak", userFile) && SyncFolderToDisk(folder);
}
