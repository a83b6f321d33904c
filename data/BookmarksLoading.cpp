#include "data/BookmarksLoading.h"

#include "core/FileHelpers.h"
#include "core/Folders.h"
#include "data/Bookmark.h"
#include "data/BookmarksIOAdapter.h"
#include "data/BookmarksReader.h"

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "Bookmarks.xml";
constexpr const char* kNoAdapter = "A bookmark adapter is required to read bookmarks.";

const char* const kViewNames[6] = {
    "Coronal - Caudal to Rostral",    "Coronal - Rostral to Caudal",
    "Horizontal - Dorsal to Ventral", "Horizontal - Ventral to Dorsal",
    "Sagittal - Left to Right",       "Sagittal - Right to Left",
};

// The file to read, moving the old-location file into the user data folder
// on the way; throws when the move fails.
LoadedBookmarks FindFile(const BookmarksFolders& folders)
{
    if (!folders.userData.empty()) {
        std::string userFile = (fs::path(folders.userData) / kFileName).string();
        if (FileExists(userFile.c_str()))
            return {BookmarksSource::UserFile, userFile, ""};
        // Older releases named the file after the folder, beside it.
        std::string oldFile = folders.userData + kFileName;
        if (FileExists(oldFile.c_str())) {
            EnsureDirectory(folders.userData);
            if (!RenameFile(oldFile.c_str(), userFile.c_str()))
                throw std::runtime_error("Bookmarks file could not be moved.");
            return {BookmarksSource::MovedOldFile, userFile, ""};
        }
    }
    if (!folders.programData.empty()) {
        std::string defaultFile = (fs::path(folders.programData) / kFileName).string();
        if (FileExists(defaultFile.c_str()))
            return {BookmarksSource::DefaultFile, defaultFile, ""};
    }
    return {BookmarksSource::BuiltInViews, "", ""};
}

// Moves the user's file that failed to "Unreadable Bookmarks.xml" beside it
// (numbered when that name is taken); the new name, or empty when it stays.
std::string KeepUnreadableFile(const std::string& path)
{
    const fs::path folder = fs::path(path).parent_path();
    for (int number = 1; number < 1000; ++number) {
        const std::string suffix = number == 1 ? "" : " " + std::to_string(number);
        const fs::path aside = folder / ("Unreadable Bookmarks" + suffix + ".xml");
        if (EntryExists(aside))
            continue;
        return RenameFile(path.c_str(), aside.c_str()) ? aside.string() : std::string();
    }
    return {};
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
    LoadedBookmarks found{BookmarksSource::BuiltInViews, "", ""};
    try {
        found = FindFile(folders);
        if (found.source != BookmarksSource::BuiltInViews) {
            BookmarksReader reader(found.path.c_str(), adapter, ontology);
            return found;
        }
    } catch (const std::exception&) {
        if (removeAdded)
            removeAdded();
    }
    LoadedBookmarks builtIn{BookmarksSource::BuiltInViews, "", ""};
    // The next save would replace the user's file, and the one after that
    // its backup.
    if (found.source == BookmarksSource::UserFile || found.source == BookmarksSource::MovedOldFile)
        builtIn.unreadableKeptAs = KeepUnreadableFile(found.path);
    InsertDefaultBookmarks(adapter, rotations);
    return builtIn;
}
