#include "data/BookmarksLoading.h"

#include "core/FileHelpers.h"
#include "core/Folders.h"
#include "data/Bookmark.h"
#include "data/BookmarksFile.h"
#include "data/BookmarksIOAdapter.h"
#include "data/BookmarksReader.h"

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "Bookmarks.xml";
constexpr const char* kBackupFileName = "Bookmarks.bak";
constexpr const char* kNoAdapter = "A bookmark adapter is required to read bookmarks.";

const char* const kViewNames[6] = {
    "Coronal - Caudal to Rostral",    "Coronal - Rostral to Caudal",
    "Horizontal - Dorsal to Ventral", "Horizontal - Ventral to Dorsal",
    "Sagittal - Left to Right",       "Sagittal - Right to Left",
};

LoadedBookmarks Found(BookmarksSource source, const std::string& path)
{
    LoadedBookmarks found;
    found.source = source;
    found.path = path;
    return found;
}

// The file to read, moving the old-location file into the user data folder
// on the way; throws when the move fails.
LoadedBookmarks FindFile(const BookmarksFolders& folders)
{
    if (!folders.userData.empty()) {
        std::string userFile = (fs::path(folders.userData) / kFileName).string();
        if (FileExists(userFile.c_str()))
            return Found(BookmarksSource::UserFile, userFile);
        // Older releases named the file after the folder, beside it.
        std::string oldFile = folders.userData + kFileName;
        if (FileExists(oldFile.c_str())) {
            EnsureDirectory(folders.userData);
            if (!RenameFile(oldFile.c_str(), userFile.c_str()))
                throw std::runtime_error("Bookmarks file could not be moved.");
            return Found(BookmarksSource::MovedOldFile, userFile);
        }
    }
    if (!folders.programData.empty()) {
        std::string defaultFile = (fs::path(folders.programData) / kFileName).string();
        if (FileExists(defaultFile.c_str()))
            return Found(BookmarksSource::DefaultFile, defaultFile);
    }
    return {};
}

// "Unreadable Bookmarks" beside the user's file, numbered when a file kept
// aside before has that name, for the file and for its backup; empty when
// every number is taken.
fs::path FreeAsideName(const fs::path& folder)
{
    for (int number = 1; number < 1000; ++number) {
        const std::string suffix = number == 1 ? "" : " " + std::to_string(number);
        const fs::path aside = folder / ("Unreadable Bookmarks" + suffix);
        if (!EntryExists(aside.string() + ".xml") && !EntryExists(aside.string() + ".bak"))
            return aside;
    }
    return {};
}

// Moves a file that failed to the name aside with the extension; the new
// name, or empty when it stays.
std::string KeepAside(const std::string& path, const fs::path& aside, const char* extension)
{
    if (aside.empty())
        return {};
    const std::string keptAs = aside.string() + extension;
    return RenameFile(path.c_str(), keptAs.c_str()) ? keptAs : std::string();
}

// The user's file failed and is moved aside, as the built-in views would be
// saved over it and, a save later, over its backup too. The backup is often
// the last copy of the user's bookmarks that reads: when it does, it is read
// and becomes the user's file again; when it does not, it goes aside as well,
// where no save of any window, now or after a restart, can reach it.
LoadedBookmarks RecoverUsersFile(const std::string& userFile, BookmarksIOAdapter* adapter,
                                 const BrainOntology* ontology, const std::function<void()>& removeAdded)
{
    const fs::path folder = fs::path(userFile).parent_path();
    const std::string backup = (folder / kBackupFileName).string();
    const fs::path aside = FreeAsideName(folder);
    LoadedBookmarks loaded;
    loaded.unreadableKeptAs = KeepAside(userFile, aside, ".xml");
    if (loaded.unreadableKeptAs.empty())
        loaded.unreadableLeftAt = userFile;
    if (!FileExists(backup.c_str()))
        return loaded;
    try {
        BookmarksReader reader(backup.c_str(), adapter, ontology);
        // Should that fail, the tree holds the backup's bookmarks still, and
        // the first save writes them as the user's file.
        RestoreBookmarksBackup(folder.string());
        loaded.source = BookmarksSource::Backup;
        loaded.path = backup;
        return loaded;
    } catch (const std::exception&) {
        if (removeAdded)
            removeAdded();
    }
    loaded.unreadableBackupKeptAs = KeepAside(backup, aside, ".bak");
    if (loaded.unreadableBackupKeptAs.empty())
        loaded.unreadableBackupLeftAt = backup;
    return loaded;
}

}

void InsertDefaultBookmarks(BookmarksIOAdapter* adapter, const ViewRotations& rotations)
{
    if (!adapter)
        throw std::invalid_argument(kNoAdapter);
    BookmarksIOAdapter::Handle views = adapter->AddGroup("Views", true, nullptr);
    for (std::size_t i = 0; i < rotations.size(); ++i) {
        Bookmark view(kViewNames[i], kBookmarkViewAngle);
        view.rotation = rotations[i];
        adapter->AddBookmark(view, views);
    }
}

BookmarksFolders BookmarksFolders::OfThisProgram()
{
    BookmarksFolders folders{GetUserDataDirectory(), ""};
    try {
        folders.programData = GetProgramDataDirectory();
    } catch (const std::runtime_error&) {
        // A program without its data folder has no default file.
    }
    return folders;
}

LoadedBookmarks LoadBookmarks(BookmarksIOAdapter* adapter, const BrainOntology* ontology,
                              const ViewRotations& rotations, const std::function<void()>& removeAdded,
                              const BookmarksFolders& folders)
{
    if (!adapter)
        throw std::invalid_argument(kNoAdapter);
    LoadedBookmarks found;
    try {
        found = FindFile(folders);
        if (found.source != BookmarksSource::BuiltInViews) {
            BookmarksReader reader(found.path.c_str(), adapter, ontology);
            if (found.source == BookmarksSource::UserFile)
                SeparateBookmarksBackup(folders.userData);
            return found;
        }
    } catch (const std::exception&) {
        if (removeAdded)
            removeAdded();
    }
    LoadedBookmarks loaded;
    if (found.source == BookmarksSource::UserFile || found.source == BookmarksSource::MovedOldFile) {
        loaded = RecoverUsersFile(found.path, adapter, ontology, removeAdded);
        if (loaded.source == BookmarksSource::Backup)
            return loaded;
    }
    InsertDefaultBookmarks(adapter, rotations);
    return loaded;
}
