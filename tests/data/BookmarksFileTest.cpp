/*
 * Tests the bookmarks file end to end. A tree is written with ComposeBookmarksXml, saved with
 * SaveBookmarksFile and read back through BookmarksReader into a RecordingAdapter. LoadBookmarks
 * is tested choosing among the user's file, its backup, a file at an older location, the program's
 * default file and built-in views. Saves are checked for CRLF line ends, the .bak backup and the
 * .new file written first; failed saves for the error they report and the files they leave.
 * BookmarksLoadingTest points the configuration folder into a temporary root and calls
 * ResetProcessState before and after each test.
 */
#include "BookmarkFixture.h"

#include "atlas/BrainOntology.h"
#include "core/Folders.h"
#include "data/BookmarksFile.h"
#include "data/BookmarksLoading.h"
#include "data/BookmarksReader.h"
#include "data/BookmarksWriter.h"
#include "support/ProcessState.h"
#include "support/ScopedDecimalCommaLocale.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::ElementsAreArray;

namespace fs = std::filesystem;

namespace {

// One rotation per built-in view, in the order the views are listed. The loading test expects each
// view to carry its own.
const ViewRotations kRotations = {{
    {0, 0.707107f, 0, 0.707107f},
    {0, -0.707107f, 0, 0.707107f},
    {-0.707107f, 0, 0, 0.707107f},
    {0.707107f, 0, 0, 0.707107f},
    {0, 0, 0, 1},
    {0, 1, 0, 0},
}};

// A save whose reason for failing does not matter.
bool Save(const std::string& folder, const std::string& text)
{
    std::error_code error;
    return SaveBookmarksFile(folder, text, error);
}

// Puts a CR before every LF; a CR already standing before an LF is kept, giving CR CR LF.
std::string WithCrLf(const std::string& text)
{
    std::string converted;
    for (char c : text) {
        if (c == '\n')
            converted += '\r';
        converted += c;
    }
    return converted;
}

// A bookmark with every part set, the seed and colour mode too.
Bookmark FullBookmark(const BrainOntology& ontology)
{
    // 0xFF sets every part's bit, the seed included. The quotes and ampersand in the name have to
    // be escaped.
    Bookmark b("Every \"part\" & more", 0xFF);
    b.expressionFilter = MaskOf(ontology, {2, 3});
    b.atlasStructures = MaskOf(ontology, {4});
    b.rotation = {0.1f, 0.2f, 0.3f, 0.9f};
    b.origin = {-1.5f, 2.25f, 100.0f};
    b.zoom = 62.5f;
    b.mprPlaneVisible = {true, false, true};
    b.mprPlanePositions = {0.125f, 0.5f, 0.75f};
    // The middle plane is {0, 1}, which must come back exactly as written.
    b.cuttingPlanes = {Bookmark::Range{0.1f, 0.9f}, Bookmark::Range{0, 1}, Bookmark::Range{0.25f, 0.5f}};
    b.levelThreshold = {12.5f, 100.0f};
    // Both bounds negative, read back as {0, -1} as checked below.
    b.densityThreshold = {-3.0f, -7.0f};
    b.expressionWindow = {4.0f, 4.0f};
    b.geneColorMode = 1;
    // A seed the file never keeps.
    b.seedPosition = {0.5f, 0.5f, 0.5f};
    return b;
}

TEST(BookmarksRoundTripTest, WrittenTreeReadsBackButForThePartsTheFileDoesNotKeep)
{
    std::shared_ptr<BrainOntology> ontology = SmallOntology();
    FakeTree tree;
    Bookmark full = FullBookmark(*ontology);
    Bookmark angle("Angle", kBookmarkViewAngle);
    angle.rotation = {0, 1, 0, 0};
    tree.AddBookmark(nullptr, angle);
    // A group name with quotes and an ampersand to escape, and an inner group whose name holds
    // non-ASCII bytes.
    FakeTree::Node* outer = tree.AddGroup(nullptr, "Mine & \"yours\"", true);
    FakeTree::Node* inner = tree.AddGroup(outer, "K\xc3\xb6ln", false);
    tree.AddBookmark(inner, full);
    // An empty group, written as a group with no children.
    tree.AddGroup(outer, "Empty", true);
    tree.AddBookmark(outer, Bookmark("Nothing", 0));

    TemporaryFolder folder;
    std::string text;
    {
        // Only composing runs under the comma locale; saving and reading use the usual one.
        ScopedDecimalCommaLocale locale;
        text = ComposeBookmarksXml(tree, ontology.get());
    }
    ASSERT_TRUE(Save(folder.Path().string(), text));
    fs::path file = folder / "Bookmarks.xml";
    // The saved file has CRLF line ends where the composed text had LF.
    EXPECT_EQ(ReadWholeFile(file), WithCrLf(text));

    // What another XML reader sees: the Angle bookmark brings a zero Origin along with its
    // rotation, expanded appears only when true, the hidden plane is missing, and the density
    // threshold and window have no attributes.
    EXPECT_EQ(SummariseXmlWithPython(file),
              "Bookmarks\n"
              "  Bookmark name=Angle\n"
              "    Rotation |0 1 0 0\n"
              "    Origin |0 0 0\n"
              "  BookmarkGroup name=Mine & \"yours\" expanded=true\n"
              "    BookmarkGroup name=K\xc3\xb6ln\n"
              "      Bookmark name=Every \"part\" & more\n"
              "        ExpressionFilter\n"
              "          Structure id=477 name=S&P\n"
              "          Structure id=688 name=a<b\n"
              "        AtlasStructures\n"
              "          Structure id=315 name=CTX\n"
              "        Rotation |0.1 0.2 0.3 0.9\n"
              "        Origin |-1.5 2.25 100\n"
              "        Zoom |62.5\n"
              "        NisslSlice orientation=coronal location=0.125\n"
              "        NisslSlice orientation=sagittal location=0.75\n"
              "        ClippingPlane orientation=coronal lower=0.1 upper=0.9\n"
              "        ClippingPlane orientation=horizontal lower=0 upper=1\n"
              "        ClippingPlane orientation=sagittal lower=0.25 upper=0.5\n"
              "        ExpressionLevelThreshold lower=12.5 upper=100\n"
              "        ExpressionDensityThreshold\n"
              "        ExpressionWindow\n"
              "    BookmarkGroup name=Empty expanded=true\n"
              "    Bookmark name=Nothing\n");

    RecordingAdapter adapter;
    BookmarksReader reader(file.c_str(), &adapter, ontology.get());
    // Six calls in document order: Angle, the outer group, the inner group, the full bookmark,
    // Empty and Nothing.
    ASSERT_EQ(adapter.calls.size(), 6u);
    EXPECT_EQ(adapter.calls[1].name, "Mine & \"yours\"");
    EXPECT_TRUE(adapter.calls[1].expanded);
    EXPECT_EQ(adapter.calls[2].name, "K\xc3\xb6ln");
    EXPECT_FALSE(adapter.calls[2].expanded);
    // Parents are call positions plus one. The inner group's parent 2 is the outer group at
    // position 1, and the full bookmark's parent 3 is the inner group at position 2.
    EXPECT_EQ(adapter.calls[2].parent, 2u);
    EXPECT_EQ(adapter.calls[3].parent, 3u);
    EXPECT_EQ(adapter.calls[4].name, "Empty");
    // Nothing falls under the outer group again once Empty is closed.
    EXPECT_EQ(adapter.calls[5].parent, 2u);
    EXPECT_EQ(adapter.calls[5].bookmark.settingsMask, 0);
    EXPECT_EQ(adapter.calls[0].bookmark.rotation, angle.rotation);

    const Bookmark& read = adapter.calls[3].bookmark;
    EXPECT_EQ(read.name, full.name);
    // The seed bit is never written.
    EXPECT_EQ(read.settingsMask, 0x7F);
    EXPECT_EQ(read.expressionFilter.words, full.expressionFilter.words);
    EXPECT_EQ(read.atlasStructures.words, full.atlasStructures.words);
    EXPECT_EQ(read.rotation, full.rotation);
    EXPECT_EQ(read.origin, full.origin);
    EXPECT_EQ(read.zoom, full.zoom);
    EXPECT_EQ(read.mprPlaneVisible, full.mprPlaneVisible);
    // A hidden plane's position is not kept.
    EXPECT_THAT(read.mprPlanePositions, ElementsAre(0.125f, -1, 0.75f));
    EXPECT_EQ(read.cuttingPlanes, full.cuttingPlanes);
    EXPECT_EQ(read.levelThreshold, full.levelThreshold);
    // Lower bounds of 0 or less come back as 0, negative upper bounds as -1,
    // and equal window bounds as no window at all.
    EXPECT_EQ(read.densityThreshold, (Bookmark::Range{0, -1}));
    EXPECT_EQ(read.expressionWindow, (Bookmark::Range{256, -256}));
    // The colour mode does not come back either; 3 is what the reader leaves.
    EXPECT_EQ(read.geneColorMode, 3);
    // The seed position comes back unset, as -1 for each coordinate.
    EXPECT_THAT(read.seedPosition, ElementsAre(-1, -1, -1));
}

TEST(BookmarksRoundTripTest, NamesOfEveryKindOfCharacterReadBackOrAreReplaced)
{
    // The bytes a name holds in place of each character or byte the file cannot keep.
    const std::string replaced = "\xEF\xBF\xBD";
    struct Case
    {
        const char* kind;
        std::string name;
        std::string readBack;
    };
    // Tab, LF and CR must read back exactly, through the save's CRLF conversion and an XML
    // reader's handling of attribute values, so they cannot be stored as raw bytes. The encoded
    // surrogate gets one replacement per byte, three in all.
    const std::vector<Case> cases = {
        {"C0 controls", "a\x01 b\x1F", "a" + replaced + " b" + replaced},
        {"tab, line feed, carriage return", "a\tb\nc\rd\r\n", "a\tb\nc\rd\r\n"},
        {"DEL and C1", "a\x7F b\xC2\x80 c\xC2\x9F", "a\x7F b\xC2\x80 c\xC2\x9F"},
        {"bytes that are not UTF-8", "a\xFF b\xC3", "a" + replaced + " b" + replaced},
        {"an encoded surrogate", "a\xED\xA0\x80", "a" + replaced + replaced + replaced},
        {"U+FFFE and U+FFFF", "a\xEF\xBF\xBE b\xEF\xBF\xBF", "a" + replaced + " b" + replaced},
        {"astral and specials", "\xF0\x9F\x98\x80 <&\"'>", "\xF0\x9F\x98\x80 <&\"'>"},
    };
    std::shared_ptr<BrainOntology> ontology = SmallOntology();
    FakeTree tree;
    // Each kind becomes a group name and the name of a bookmark inside it, so each case gives two
    // calls in a row.
    for (const Case& c : cases) {
        FakeTree::Node* group = tree.AddGroup(nullptr, c.name, true);
        tree.AddBookmark(group, Bookmark(c.name.c_str(), 0));
    }
    TemporaryFolder folder;
    ASSERT_TRUE(Save(folder.Path().string(), ComposeBookmarksXml(tree, ontology.get())));
    RecordingAdapter adapter;
    BookmarksReader reader((folder / "Bookmarks.xml").c_str(), &adapter, ontology.get());
    ASSERT_EQ(adapter.calls.size(), 2 * cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Position 2*i is the group and 2*i+1 its bookmark. Both must read back the same,
        // replacements included.
        EXPECT_EQ(adapter.calls[2 * i].name, cases[i].readBack) << cases[i].kind;
        EXPECT_EQ(adapter.calls[2 * i + 1].name, cases[i].readBack) << cases[i].kind;
    }
    // Another reader takes the file too.
    EXPECT_THAT(SummariseXmlWithPython(folder / "Bookmarks.xml"), testing::StartsWith("Bookmarks\n"));
}

TEST(BookmarksSaveTest, SaveKeepsThePreviousFileAsBackup)
{
    TemporaryFolder root;
    // Two levels of folders that do not exist yet; the save creates them.
    std::string folder = (root / "made" / "on demand").string();
    fs::path base = fs::path(folder) / "Bookmarks";

    // With no earlier file there is nothing to back up, so no .bak is made and no .new is left
    // behind.
    ASSERT_TRUE(Save(folder, "<Bookmarks>\n</Bookmarks>\n"));
    EXPECT_EQ(ReadWholeFile(base.string() + ".xml"), "<Bookmarks>\r\n</Bookmarks>\r\n");
    EXPECT_FALSE(fs::exists(base.string() + ".bak"));
    EXPECT_FALSE(fs::exists(base.string() + ".new"));

    // Each save moves the file before it to .bak, so after the third save the backup holds the
    // second save, not the first.
    ASSERT_TRUE(Save(folder, "second\n"));
    ASSERT_TRUE(Save(folder, "third\n"));
    EXPECT_EQ(ReadWholeFile(base.string() + ".xml"), "third\r\n");
    EXPECT_EQ(ReadWholeFile(base.string() + ".bak"), "second\r\n");
    EXPECT_FALSE(fs::exists(base.string() + ".new"));
}

TEST(BookmarksSaveTest, FailedSaveLeavesTheUsersFileUntouchedAndSaysWhy)
{
    TemporaryFolder folder;
    fs::path base = folder / "Bookmarks";
    ASSERT_TRUE(Save(folder.Path().string(), "first\n"));
    std::error_code error;

    // A folder where the new file would go.
    fs::create_directory(base.string() + ".new");
    EXPECT_FALSE(SaveBookmarksFile(folder.Path().string(), "second\n", error));
    // The error is the cause of the failing step, here the folder standing in the way.
    EXPECT_EQ(error, std::errc::is_a_directory);
    EXPECT_EQ(ReadWholeFile(base.string() + ".xml"), "first\r\n");
    // No backup is made when the new file cannot be written.
    EXPECT_FALSE(fs::exists(base.string() + ".bak"));
    // The folder put in the way is left as it was found.
    EXPECT_TRUE(fs::is_directory(base.string() + ".new"));
    fs::remove(base.string() + ".new");

    // A folder where the backup would go: the new file and the backup's
    // copy are removed again.
    fs::create_directories(base.string() + ".bak/inside");
    EXPECT_FALSE(SaveBookmarksFile(folder.Path().string(), "third\n", error));
    EXPECT_EQ(error, std::errc::is_a_directory);
    EXPECT_EQ(ReadWholeFile(base.string() + ".xml"), "first\r\n");
    EXPECT_FALSE(fs::exists(base.string() + ".new"));
    // The backup's copy, under .bak.new, is gone after the failure as well.
    EXPECT_FALSE(fs::exists(base.string() + ".bak.new"));

    // An empty folder name fails with no such file or directory.
    EXPECT_FALSE(SaveBookmarksFile("", "fourth\n", error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

class BookmarksLoadingTest : public testing::Test
{
protected:
    // State is reset first and the configuration home is pointed into the temporary root. Only
    // then are the program's folders worked out, and the data folder is pointed into the root as
    // well, ending in a slash.
    BookmarksLoadingTest()
    {
        ResetProcessState();
        environment.Set("XDG_CONFIG_HOME", (root / "config").string());
        folders = BookmarksFolders::OfThisProgram();
        folders.programData = (root / "Data").string() + "/";
    }

    // Reset again after the test, so nothing carries over to the next one.
    ~BookmarksLoadingTest() override { ResetProcessState(); }

    LoadedBookmarks Load()
    {
        // The removal callback counts removals, notes how many calls had been logged, and clears
        // the log, so after a failed file only what was read next remains.
        return LoadBookmarks(&adapter, ontology.get(), kRotations, [&] {
            ++removals;
            removedCalls = adapter.calls.size();
            adapter.calls.clear();
        }, folders);
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const AdapterCall& call : adapter.calls)
            names.push_back(call.name);
        return names;
    }

    // A minimal file holding one bookmark. The name is inserted without escaping.
    static std::string FileWith(const std::string& bookmarkName)
    {
        return "<Bookmarks><Bookmark name=\"" + bookmarkName + "\"/></Bookmarks>";
    }

    TemporaryFolder root;
    ScopedEnvironment environment;
    BookmarksFolders folders;
    std::shared_ptr<BrainOntology> ontology = SmallOntology();
    RecordingAdapter adapter;
    // How often the loader called back to remove what it had added, and how many calls were logged
    // at the last removal.
    int removals = 0;
    std::size_t removedCalls = 0;
};

TEST_F(BookmarksLoadingTest, UserFolderIsTheProgramsFolderInTheUsersConfiguration)
{
    // The user folder is the configuration home joined with two fixed folder names.
    EXPECT_EQ(folders.userData, (root / "config" / "Orvex" / "Corvane 2").string());
}

TEST_F(BookmarksLoadingTest, WithoutAnyFileTheBuiltInViewsAreUsed)
{
    // With no file anywhere: built-in views, no path and no removal.
    LoadedBookmarks loaded = Load();
    EXPECT_EQ(loaded.source, BookmarksSource::BuiltInViews);
    EXPECT_EQ(loaded.path, "");
    EXPECT_EQ(removals, 0);
    EXPECT_THAT(Names(), ElementsAre("Views", "Coronal - Caudal to Rostral", "Coronal - Rostral to Caudal",
                                     "Horizontal - Dorsal to Ventral", "Horizontal - Ventral to Dorsal",
                                     "Sagittal - Left to Right", "Sagittal - Right to Left"));
    // One expanded group at the top level, then six views whose parent 1 is that group's handle.
    ASSERT_EQ(adapter.calls.size(), 7u);
    EXPECT_TRUE(adapter.calls[0].isGroup);
    EXPECT_TRUE(adapter.calls[0].expanded);
    EXPECT_EQ(adapter.calls[0].parent, 0u);
    for (std::size_t i = 0; i < 6; ++i) {
        const AdapterCall& view = adapter.calls[i + 1];
        EXPECT_EQ(view.parent, 1u);
        EXPECT_EQ(view.bookmark.settingsMask, kBookmarkViewAngle);
        // Each view takes its rotation from kRotations in order, with only the view-angle bit set
        // and a zero origin.
        EXPECT_EQ(view.bookmark.rotation, kRotations[i]) << i;
        EXPECT_THAT(view.bookmark.origin, ElementsAre(0, 0, 0));
    }
}

TEST_F(BookmarksLoadingTest, FilesAreLookedForInOrder)
{
    fs::path user = fs::path(folders.userData) / "Bookmarks.xml";
    // No separator: for a user folder .../X, the old file is .../XBookmarks.xml, beside the folder
    // rather than inside it.
    fs::path old = folders.userData + "Bookmarks.xml";
    fs::path standard = root / "Data" / "Bookmarks.xml";

    // The default file only: read in place, the user's file not made.
    root.Write("Data/Bookmarks.xml", FileWith("default"));
    LoadedBookmarks loaded = Load();
    EXPECT_EQ(loaded.source, BookmarksSource::DefaultFile);
    EXPECT_EQ(loaded.path, standard.string());
    EXPECT_THAT(Names(), ElementsAre("default"));
    EXPECT_FALSE(fs::exists(user));

    // The old-location file comes before it and is moved into the folder.
    root.Write(old.lexically_relative(root.Path()), FileWith("old"));
    // The log is cleared by hand between loads, since the removal callback only runs after a
    // failure.
    adapter.calls.clear();
    loaded = Load();
    EXPECT_EQ(loaded.source, BookmarksSource::MovedOldFile);
    EXPECT_EQ(loaded.path, user.string());
    EXPECT_THAT(Names(), ElementsAre("old"));
    // Moved, not copied: the old file is gone and its bytes stand in the user's folder.
    EXPECT_FALSE(fs::exists(old));
    EXPECT_EQ(ReadWholeFile(user), FileWith("old"));

    // From then on, the user's own file; a saved one too.
    adapter.calls.clear();
    ASSERT_TRUE(Save(folders.userData, FileWith("saved")));
    loaded = Load();
    EXPECT_EQ(loaded.source, BookmarksSource::UserFile);
    EXPECT_EQ(loaded.path, user.string());
    EXPECT_THAT(Names(), ElementsAre("saved"));
    // No load in this test failed, so nothing was removed.
    EXPECT_EQ(removals, 0);
}

TEST_F(BookmarksLoadingTest, FileThatFailsHalfWayIsTakenBackForTheBuiltInViews)
{
    // An unclosed group: the reader has already made the group and bookmark calls when it fails.
    root.Write(fs::path(folders.userData).lexically_relative(root.Path()) / "Bookmarks.xml",
               "<Bookmarks><BookmarkGroup name=\"G\"><Bookmark name=\"A\"/></Bookmarks>");
    LoadedBookmarks loaded = Load();
    EXPECT_EQ(loaded.source, BookmarksSource::BuiltInViews);
    EXPECT_EQ(removals, 1);
    // Both calls were in the log when the loader called back, and the views were added after them.
    EXPECT_EQ(removedCalls, 2u);
    ASSERT_EQ(adapter.calls.size(), 7u);
    EXPECT_EQ(adapter.calls[0].name, "Views");
}

TEST_F(BookmarksLoadingTest, BackupOfAUsersFileThatFailsIsReadInItsPlace)
{
    const fs::path userFolder = folders.userData;
    const fs::path userFile = userFolder / "Bookmarks.xml";
    const fs::path backupFile = userFolder / "Bookmarks.bak";
    // A raw control byte, which no XML 1.0 document may hold, so reading this file fails.
    const std::string broken = "<Bookmarks><Bookmark name=\"\x01\"/></Bookmarks>";
    // As a save writes it, but written here byte by byte.
    const std::string backup = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                               "<Bookmarks>\r\n"
                               "    <BookmarkGroup name=\"Mine\" expanded=\"true\">\r\n"
                               "        <Bookmark name=\"Cortex\">\r\n"
                               "            <Zoom>12</Zoom>\r\n"
                               "        </Bookmark>\r\n"
                               "    </BookmarkGroup>\r\n"
                               "</Bookmarks>\r\n";
    root.Write(userFile.lexically_relative(root.Path()), broken);
    root.Write(backupFile.lexically_relative(root.Path()), backup);
    // The program's default file is no stand-in for the user's own.
    root.Write("Data/Bookmarks.xml", FileWith("default"));

    LoadedBookmarks loaded = Load();
    EXPECT_EQ(loaded.source, BookmarksSource::Backup);
    EXPECT_EQ(loaded.path, backupFile.string());
    // The backup's group and bookmark, read as written.
    EXPECT_THAT(Names(), ElementsAre("Mine", "Cortex"));
    EXPECT_EQ(adapter.calls[1].bookmark.zoom, 12.0f);
    // One removal, for the failed user file.
    EXPECT_EQ(removals, 1);
    // The failed file is kept byte for byte under a new name in the user folder.
    EXPECT_EQ(loaded.unreadableKeptAs, (userFolder / "Unreadable Bookmarks.xml").string());
    EXPECT_EQ(ReadWholeFile(loaded.unreadableKeptAs), broken);
    // Empty, since the backup read through and nothing of it had to be kept aside.
    EXPECT_EQ(loaded.unreadableBackupKeptAs, "");
    // The backup stands as the user's file too, so that the next start and
    // every other window read it, and the saves keep it as their backup.
    EXPECT_EQ(ReadWholeFile(userFile), backup);
    EXPECT_EQ(ReadWholeFile(backupFile), backup);

    adapter.calls.clear();
    // On the next load, the user's file, now a copy of the backup, reads without failing.
    loaded = Load();
    EXPECT_EQ(loaded.source, BookmarksSource::UserFile);
    EXPECT_EQ(loaded.unreadableKeptAs, "");
    EXPECT_THAT(Names(), ElementsAre("Mine", "Cortex"));

    // A later save moves the restored user file to .bak, which keeps the same bytes, and leaves
    // the kept file alone.
    ASSERT_TRUE(Save(folders.userData, FileWith("changed")));
    EXPECT_EQ(ReadWholeFile(backupFile), backup);
    EXPECT_EQ(ReadWholeFile(userFolder / "Unreadable Bookmarks.xml"), broken);
}

TEST_F(BookmarksLoadingTest, UsersFileAndItsBackupAreNeverOneFile)
{
    const fs::path userFile = fs::path(folders.userData) / "Bookmarks.xml";
    const fs::path backupFile = fs::path(folders.userData) / "Bookmarks.bak";
    const std::string backup = FileWith("Mine");
    struct Case
    {
        const char* name;
        // The backup is read in place of a user's file that fails;
        // otherwise the two stand as earlier releases left them after that,
        // two names of one file.
        bool userFileFails;
        BookmarksSource source;
    };
    const std::vector<Case> cases = {
        {"backup restored", true, BookmarksSource::Backup},
        {"one file with two names", false, BookmarksSource::UserFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh user folder for each case.
        fs::remove_all(folders.userData);
        root.Write(backupFile.lexically_relative(root.Path()), backup);
        if (c.userFileFails)
            root.Write(userFile.lexically_relative(root.Path()), "<Bookmarks>");
        else
            fs::create_hard_link(backupFile, userFile);
        adapter.calls.clear();
        EXPECT_EQ(Load().source, c.source);
        EXPECT_THAT(Names(), ElementsAre("Mine"));
        // Either way, the loader leaves two separate files with the same contents.
        EXPECT_FALSE(fs::equivalent(userFile, backupFile));
        EXPECT_EQ(ReadWholeFile(userFile), backup);

        // Written over in place, as by a truncation or an editor that keeps
        // links: the next start still finds the bookmarks in the backup.
        std::ofstream(userFile, std::ios::binary | std::ios::trunc) << "<Bookm";
        adapter.calls.clear();
        // The truncated user file fails, and the backup, now a file of its own, is read.
        EXPECT_EQ(Load().source, BookmarksSource::Backup);
        EXPECT_THAT(Names(), ElementsAre("Mine"));
        EXPECT_EQ(ReadWholeFile(backupFile), backup);
    }
}

TEST_F(BookmarksLoadingTest, UsersFileThatFailsIsKeptAsideWhereNoSaveReplacesIt)
{
    const fs::path userFolder = folders.userData;
    const std::string broken = "<Bookmarks><Bookmark name=\"\x01\"/></Bookmarks>";
    // Broken after a group and a bookmark were read.
    const std::string brokenBackup = "<Bookmarks><BookmarkGroup name=\"G\"><Bookmark name=\"A\"/></Bookm";
    root.Write(userFolder.lexically_relative(root.Path()) / "Bookmarks.xml", broken);
    root.Write(userFolder.lexically_relative(root.Path()) / "Bookmarks.bak", brokenBackup);

    LoadedBookmarks loaded = Load();
    EXPECT_EQ(loaded.source, BookmarksSource::BuiltInViews);
    // Two removals: one for the user file, one for the backup after it had added its group and
    // bookmark.
    EXPECT_EQ(removals, 2);
    EXPECT_EQ(adapter.calls.size(), 7u);
    EXPECT_EQ(adapter.calls[0].name, "Views");
    EXPECT_EQ(loaded.unreadableKeptAs, (userFolder / "Unreadable Bookmarks.xml").string());
    EXPECT_EQ(loaded.unreadableBackupKeptAs, (userFolder / "Unreadable Bookmarks.bak").string());
    // Both failed files are moved aside, not copied, so neither of the old names remains.
    EXPECT_FALSE(fs::exists(userFolder / "Bookmarks.xml"));
    EXPECT_FALSE(fs::exists(userFolder / "Bookmarks.bak"));

    // The next two saves, the second of which replaces the backup, leave
    // both kept files as they were.
    ASSERT_TRUE(Save(folders.userData, FileWith("views")));
    ASSERT_TRUE(Save(folders.userData, FileWith("views")));
    EXPECT_EQ(ReadWholeFile(userFolder / "Unreadable Bookmarks.xml"), broken);
    EXPECT_EQ(ReadWholeFile(userFolder / "Unreadable Bookmarks.bak"), brokenBackup);

    // A second failure takes a name of its own, for the file and its backup
    // alike; the first ones stay.
    root.Write(userFolder.lexically_relative(root.Path()) / "Bookmarks.xml", "<Bookmarks>");
    root.Write(userFolder.lexically_relative(root.Path()) / "Bookmarks.bak", "<Bookmarks>\r\n");
    adapter.calls.clear();
    loaded = Load();
    EXPECT_EQ(loaded.unreadableKeptAs, (userFolder / "Unreadable Bookmarks 2.xml").string());
    EXPECT_EQ(loaded.unreadableBackupKeptAs, (userFolder / "Unreadable Bookmarks 2.bak").string());
    // Each kept file holds exactly the bytes that failed.
    EXPECT_EQ(ReadWholeFile(loaded.unreadableKeptAs), "<Bookmarks>");
    EXPECT_EQ(ReadWholeFile(loaded.unreadableBackupKeptAs), "<Bookmarks>\r\n");
    EXPECT_EQ(ReadWholeFile(userFolder / "Unreadable Bookmarks.xml"), broken);
    EXPECT_EQ(ReadWholeFile(userFolder / "Unreadable Bookmarks.bak"), brokenBackup);
}

TEST_F(BookmarksLoadingTest, FilesThatAreNotTheUsersStayWhereTheyAre)
{
    // The program's default file is only read.
    root.Write("Data/Bookmarks.xml", "<Bookmarks>");
    LoadedBookmarks loaded = Load();
    // A default file that fails is neither kept aside nor changed.
    EXPECT_EQ(loaded.unreadableKeptAs, "");
    EXPECT_EQ(ReadWholeFile(root / "Data" / "Bookmarks.xml"), "<Bookmarks>");

    // The old-location file, once moved in, is the user's.
    fs::path old = folders.userData + "Bookmarks.xml";
    root.Write(old.lexically_relative(root.Path()), "<Bookmarks>");
    // Once moved in as the user's file, it is kept aside like one when it fails.
    loaded = Load();
    EXPECT_EQ(loaded.unreadableKeptAs, (fs::path(folders.userData) / "Unreadable Bookmarks.xml").string());
    EXPECT_EQ(ReadWholeFile(loaded.unreadableKeptAs), "<Bookmarks>");
}

TEST_F(BookmarksLoadingTest, OldFileThatCannotBeMovedGivesTheBuiltInViews)
{
    fs::path old = folders.userData + "Bookmarks.xml";
    root.Write(old.lexically_relative(root.Path()), FileWith("old"));
    // A folder where the user's file would go.
    fs::create_directories(fs::path(folders.userData) / "Bookmarks.xml");
    root.Write("Data/Bookmarks.xml", FileWith("default"));

    LoadedBookmarks loaded = Load();
    // The move fails, so neither the old file nor the default file is read; the built-in views are
    // used.
    EXPECT_EQ(loaded.source, BookmarksSource::BuiltInViews);
    EXPECT_EQ(adapter.calls.size(), 7u);
    // The old file stays in place with its contents.
    EXPECT_EQ(ReadWholeFile(old), FileWith("old"));
}

}
