#pragma once

#include <array>
#include <functional>
#include <string>

class BookmarksIOAdapter;
class BrainOntology;

// The rotations (x, y, z, w) of the six built-in views, in the order of
// their names: coronal caudal to rostral and back, horizontal dorsal to
// ventral and back, sagittal left to right and back.
using ViewRotations = std::array<std::array<float, 4>, 6>;

// Adds the expanded group "Views" at the top level with the six built-in
// views, each carrying its rotation alone.
void InsertDefaultBookmarks(BookmarksIOAdapter* adapter, const ViewRotations& rotations);

// Where the bookmarks come from.
enum class BookmarksSource
{
    // "Bookmarks.xml" in the user data folder.
    UserFile,
    // The file older releases kept beside the user data folder, moved into
    // it first.
    MovedOldFile,
    // The program's own default file, read in place.
    DefaultFile,
    // The backup of the user's file, read after the user's file failed; it
    // stands as the user's file again as well.
    Backup,
    // The built-in views: no file was found, or the one found failed.
    BuiltInViews,
};

struct LoadedBookmarks
{
    BookmarksSource source = BookmarksSource::BuiltInViews;
    // The file read; empty for the built-in views.
    std::string path;
    // Where the user's file that could not be read was moved, so that no
    // save replaces it; empty when nothing was moved.
    std::string unreadableKeptAs;
    // Where its backup was moved when that could not be read either.
    std::string unreadableBackupKeptAs;
    // The user's file that could not be read and could not be moved aside
    // either, as in a folder that cannot be written: it stays there as it
    // was.
    std::string unreadableLeftAt;
    // Its backup, when that could be neither read nor moved.
    std::string unreadableBackupLeftAt;
};

// The folders that the bookmarks are looked for in: the user's own (empty
// when the system names none) and the program's read-only data (empty when
// it has none).
struct BookmarksFolders
{
    std::string userData;
    std::string programData;

    static BookmarksFolders OfThisProgram();
};

// Fills the adapter from the first of the user's file, the old-location file
// and the default file that exists, or with the built-in views. When reading
// or moving fails, `removeAdded` takes back whatever the adapter was given.
// A user's file that failed is moved aside under a name of its own and its
// backup read in its place; when the backup fails too, it is moved aside
// beside it and the built-in views come instead. A file that cannot be moved
// stays as it is. Nothing is shown to the user.
LoadedBookmarks LoadBookmarks(BookmarksIOAdapter* adapter, const BrainOntology* ontology,
                              const ViewRotations& rotations, const std::function<void()>& removeAdded,
                              const BookmarksFolders& folders = BookmarksFolders::OfThisProgram());
