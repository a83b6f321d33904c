/*
 * Tests loading and saving the bookmarks file directly against a bare wxTreeCtrl, outside any
 * atlas window. LoadBookmarks fills a tree from one of several places and reports the source it
 * used. A file that fails to read falls back to its backup or to the built-in views, and one error
 * message is queued for the user. SaveBookmarks writes the groups, expansion and names as they
 * stand in the tree. The fixture points the program data folder into a temporary folder; each case
 * deletes and rewrites the files it needs.
 */
#include "../GuiTest.h"

#include "app/bookmarks/BookmarksNotices.h"
#include "app/bookmarks/BookmarksPanel.h"
#include "app/bookmarks/BookmarksPanelHost.h"
#include "app/bookmarks/BookmarksTreeFile.h"
#include "app/bookmarks/CDragDropTreeCtrl.h"
#include "core/Folders.h"

#include "support/Fixtures.h"
#include "support/TemporaryFolder.h"
#include "support/UnwritableFolder.h"

#include <gmock/gmock.h>

#include <wx/treectrl.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing::ElementsAre;

namespace {

// Two levels of groups, an empty expanded group, a bookmark at the top level.
const char* const kNestedFile =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<Bookmarks>\r\n"
    "    <BookmarkGroup name=\"Outer &amp; &quot;more&quot;\" expanded=\"true\">\r\n"
    "        <Bookmark name=\"First\">\r\n"
    "            <Rotation>0 1 0 0</Rotation>\r\n"
    "            <Origin>0 0 0</Origin>\r\n"
    "        </Bookmark>\r\n"
    "        <BookmarkGroup name=\"Inner\">\r\n"
    "            <Bookmark name=\"Second\">\r\n"
    "                <Zoom>12</Zoom>\r\n"
    "            </Bookmark>\r\n"
    "        </BookmarkGroup>\r\n"
    "        <BookmarkGroup name=\"Open but empty\" expanded=\"true\">\r\n"
    "        </BookmarkGroup>\r\n"
    "    </BookmarkGroup>\r\n"
    "    <Bookmark name=\"Top\"/>\r\n"
    "</Bookmarks>\r\n";

// What Summarise gives for kNestedFile: the entities decoded, and expanded shown only where the
// file says so.
const std::vector<std::string> kNestedTree = {
    "group Outer & \"more\" expanded", "  bookmark First",         "  group Inner",
    "    bookmark Second",              "  group Open but empty expanded", "bookmark Top",
};

// A user's file that fails to read, beside the backup the case gives.
struct UnreadableFileCase
{
    // Identifies the case in SCOPED_TRACE.
    const char* name;
    // No backup when empty.
    std::string backup;
    // What Summarise should show after the load.
    std::vector<std::string> expected;
    // The single error text the user is expected to see.
    std::string message;
};

// What Summarise gives for the built-in views that every fallback shows.
const std::vector<std::string> kViewsTree = {
    "group Views expanded",
    "  bookmark Coronal - Caudal to Rostral",
    "  bookmark Coronal - Rostral to Caudal",
    "  bookmark Horizontal - Dorsal to Ventral",
    "  bookmark Horizontal - Ventral to Dorsal",
    "  bookmark Sagittal - Left to Right",
    "  bookmark Sagittal - Right to Left",
};

class BookmarksTreeFileTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // A shown frame to parent each tree.
        frame = MakeShownFrame();
        tree = NewTree();
        folders = BookmarksFolders::OfThisProgram();
        // The default file is looked for under programData, which now lies in the temporary
        // folder.
        folders.programData = (programFolder / "Data").string() + "/";
        userFile = fs::path(folders.userData) / "Bookmarks.xml";
    }

    wxTreeCtrl* NewTree()
    {
        // The root is hidden, so the top-level items are the root's children, as ItemAt and
        // Summarise assume.
        return new wxTreeCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 200),
                              wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_EDIT_LABELS);
    }

    // Besides listing the items, checks each one: bookmarks carry kBookmarkImage and groups
    // kBookmarkGroupImage, the selected image matches the normal one, and a bookmark's name
    // matches its label.
    static void Summarise(const wxTreeCtrl& tree, const wxTreeItemId& parent, const std::string& indent,
                          std::vector<std::string>& lines)
    {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree.GetFirstChild(parent, cookie); item.IsOk();
             item = tree.GetNextChild(parent, cookie)) {
            const std::string text = tree.GetItemText(item).utf8_string();
            const Bookmark* bookmark = GetItemBookmark(tree, item);
            const int image = tree.GetItemImage(item);
            EXPECT_EQ(image, bookmark ? kBookmarkImage : kBookmarkGroupImage) << text;
            EXPECT_EQ(tree.GetItemImage(item, wxTreeItemIcon_Selected), image) << text;
            if (bookmark) {
                EXPECT_EQ(bookmark->GetName(), text);
                lines.push_back(indent + "bookmark " + text);
            } else {
                lines.push_back(indent + "group " + text + (tree.IsExpanded(item) ? " expanded" : ""));
            }
            Summarise(tree, item, indent + "  ", lines);
        }
    }

    // One line per item, two spaces of indent per level.
    static std::vector<std::string> Summarise(const wxTreeCtrl& tree)
    {
        std::vector<std::string> lines;
        // An emptied tree has no root, which gives an empty list.
        if (tree.GetRootItem().IsOk())
            Summarise(tree, tree.GetRootItem(), "", lines);
        return lines;
    }

    // The item at the path of child positions from the top level.
    static wxTreeItemId ItemAt(const wxTreeCtrl& tree, std::vector<int> path)
    {
        // Same walk as the window test's ItemAt, but on a tree passed in.
        wxTreeItemId item = tree.GetRootItem();
        for (int position : path) {
            wxTreeItemIdValue cookie;
            const wxTreeItemId parent = item;
            item = tree.GetFirstChild(parent, cookie);
            while (position-- > 0)
                item = tree.GetNextChild(parent, cookie);
        }
        return item;
    }

    static void WriteFile(const fs::path& path, const std::string& content)
    {
        fs::create_directories(path.parent_path());
        // Binary mode keeps the CRLF line ends of kNestedFile, which the byte comparisons rely on.
        std::ofstream(path, std::ios::binary) << content;
    }

    TemporaryFolder programFolder;
    wxFrame* frame = nullptr;
    wxTreeCtrl* tree = nullptr;
    BookmarksFolders folders;
    fs::path userFile;
};

TEST_F(BookmarksTreeFileTest, EachPlaceTheFileIsFoundInFillsTheTree)
{
    const fs::path oldFile = folders.userData + "Bookmarks.xml";
    struct Case
    {
        const char* name;
        BookmarksSource source;
        std::vector<fs::path> files;
        std::vector<std::string> expected;
        // The user's file holds the nested bookmarks afterwards.
        bool userFileAfter;
        // The user's folder is a link to nowhere, so it cannot be made.
        bool folderUnmakable = false;
    };
    const std::vector<Case> cases = {
        {"none", BookmarksSource::BuiltInViews, {}, kViewsTree, false},
        {"user", BookmarksSource::UserFile, {userFile}, kNestedTree, true},
        {"old", BookmarksSource::MovedOldFile, {oldFile}, kNestedTree, true},
        {"default", BookmarksSource::DefaultFile, {programFolder / "Data" / "Bookmarks.xml"}, kNestedTree, false},
        // A folder stands where the old file would be moved to.
        {"old, not movable", BookmarksSource::BuiltInViews, {oldFile, userFile / "Bookmarks.xml"}, kViewsTree,
         false},
        {"old, no folder", BookmarksSource::BuiltInViews, {oldFile}, kViewsTree, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the user side and the program Data folder so each case starts with only its own
        // files.
        fs::remove_all(fs::path(folders.userData).parent_path());
        fs::remove_all(programFolder / "Data");
        for (const fs::path& file : c.files)
            WriteFile(file, kNestedFile);
        if (c.folderUnmakable)
            fs::create_symlink(programFolder / "nowhere" / "at all", folders.userData);
        tree->DeleteAllItems();

        // A null second argument, with the folders set up by the fixture.
        EXPECT_EQ(LoadBookmarks(*tree, nullptr, folders).source, c.source);
        EXPECT_EQ(Summarise(*tree), c.expected);
        // Only the user and moved-old sources leave an exact copy of the nested file at the user's
        // path; the default file is read where it stands.
        EXPECT_EQ(fs::is_regular_file(userFile) && ReadWholeFile(userFile) == kNestedFile, c.userFileAfter);
    }
    // The views turn the brain to each side in turn, with nothing else set.
    const std::vector<std::array<float, 4>> rotations = {
        {0, 0.707107f, 0, 0.707107f}, {0, -0.707107f, 0, 0.707107f}, {-0.707107f, 0, 0, 0.707107f},
        {0.707107f, 0, 0, 0.707107f}, {0, 0, 0, 1},                   {0, 1, 0, 0},
    };
    // These read the tree left by the last case, which fell back to the built-in views.
    for (int i = 0; i < 6; ++i) {
        const Bookmark* view = GetItemBookmark(*tree, ItemAt(*tree, {0, i}));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->settingsMask, kBookmarkViewAngle);
        EXPECT_EQ(view->rotation, rotations[i]) << i;
    }
}

TEST_F(BookmarksTreeFileTest, FileBrokenHalfWayLeavesOnlyTheViews)
{
    // A group, a nested group and a bookmark come before the cut, yet none of them survives the
    // load.
    WriteFile(userFile,
              "<Bookmarks><BookmarkGroup name=\"G\"><Bookmark name=\"A\"/>"
                        "<BookmarkGroup name=\"H\"><Bookmark name=\"B\"/></BookmarkGroup><Bookmark name=\"C\"></Bookm");
    EXPECT_EQ(LoadBookmarks(*tree, nullptr, folders).source, BookmarksSource::BuiltInViews);
    EXPECT_EQ(Summarise(*tree), kViewsTree);
}

TEST_F(BookmarksTreeFileTest, UserIsToldOnceWhatBecameOfAFileThatFailed)
{
    // A file these tests rely on failing to read.
    const std::string broken = "<Bookmarks><Bookmark name=\"\x01\"/></Bookmarks>";
    const fs::path folder = folders.userData;
    const std::string keptFile = (folder / "Unreadable Bookmarks.xml").string();
    const std::string keptBackup = (folder / "Unreadable Bookmarks.bak").string();
    const std::vector<UnreadableFileCase> cases = {
        {"no backup", "", kViewsTree,
         "Your bookmarks could not be read. The file was kept as \"" + keptFile
             + "\"; the built-in views are shown instead."},
        {"backup that reads", kNestedFile, kNestedTree,
         "Your bookmarks could not be read, so they were loaded from their backup \""
             + (folder / "Bookmarks.bak").string() + "\". The unreadable file was kept as \"" + keptFile + "\"."},
        {"backup that fails", "<Bookmarks>", kViewsTree,
         "Neither your bookmarks nor their backup could be read. They were kept as \"" + keptFile + "\" and \""
             + keptBackup + "\"; the built-in views are shown instead."},
    };
    for (const UnreadableFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes backups and kept copies left by the previous case.
        fs::remove_all(folder);
        WriteFile(userFile, broken);
        if (!c.backup.empty())
            WriteFile(folder / "Bookmarks.bak", c.backup);
        messageBoxes->shown.clear();
        tree->DeleteAllItems();

        // The messages expected in the cases name files under folders.userData.
        LoadBookmarks(nullptr, *tree);
        EXPECT_EQ(Summarise(*tree), c.expected);
        // Only once the window stands.
        EXPECT_TRUE(messageBoxes->shown.empty());
        // The message appears only once the queued work runs.
        EXPECT_TRUE(PumpUntil([&] { return !messageBoxes->shown.empty(); }));
        EXPECT_THAT(messageBoxes->shown,
                    ElementsAre(ScriptedMessageBoxes::Shown{ScriptedMessageBoxes::Shown::Kind::Error, c.message}));

        // Another window, or the next start, finds nothing to tell.
        wxTreeCtrl* another = NewTree();
        LoadBookmarks(nullptr, *another);
        EXPECT_EQ(Summarise(*another), c.expected);
        // A CallAfter queued after the second load runs after anything that load queued, so once
        // it has run, a second message would already have shown.
        bool queuedBefore = false;
        another->CallAfter([&] { queuedBefore = true; });
        EXPECT_TRUE(PumpUntil([&] { return queuedBefore; }));
        EXPECT_EQ(messageBoxes->shown.size(), 1u);
        another->Destroy();
    }
}

// A window that shows nothing but its bookmarks tree.
class TreeOnlyHost : public BookmarksPanelHost
{
public:
    explicit TreeOnlyHost(wxWindow& parent) : parent(parent) {}

    BrainExpressionModel* GetModel() const override { return nullptr; }
    wxWindow& GetPanelParent() override { return parent; }
    bool AreBookmarksShown() const override { return true; }
    bool IsDataViewActive() const override { return true; }
    bool IsDocumentTabSelected() const override { return false; }
    void GoToBookmark(Bookmark&, bool) override {}

private:
    wxWindow& parent;
};

TEST_F(BookmarksTreeFileTest, FolderThatCannotBeWrittenIsToldOnceWhenReadAndOnceWhenSaved)
{
    // The same unreadable file, but this time the folder cannot be written, so nothing can be
    // renamed aside and the messages say left unchanged.
    const std::string broken = "<Bookmarks><Bookmark name=\"\x01\"/></Bookmarks>";
    const fs::path folder = folders.userData;
    const std::string backupFile = (folder / "Bookmarks.bak").string();
    const std::string failedSave =
        "error: Your bookmarks could not be saved to \"" + userFile.string()
        + "\" (Permission denied). Changes to your bookmarks will be lost.";
    // Labels each box by kind so that the error and question boxes stay apart in one list.
    auto shown = [&] {
        std::vector<std::string> boxes;
        for (const ScriptedMessageBoxes::Shown& box : messageBoxes->shown)
            boxes.push_back((box.kind == ScriptedMessageBoxes::Shown::Kind::Error ? "error: " : "question: ")
                            + box.text);
        return boxes;
    };
    const std::vector<UnreadableFileCase> cases = {
        {"no backup", "", kViewsTree,
         "Your bookmarks could not be read. The file \"" + userFile.string()
             + "\" was left unchanged; the built-in views are shown instead."},
        {"backup that fails", "<Bookmarks>", kViewsTree,
         "Neither your bookmarks nor their backup could be read. The files \"" + userFile.string() + "\" and \""
             + backupFile + "\" were left unchanged; the built-in views are shown instead."},
        {"backup that reads", kNestedFile, kNestedTree,
         "Your bookmarks could not be read, so they were loaded from their backup \"" + backupFile
             + "\". The unreadable file \"" + userFile.string() + "\" was left unchanged."},
    };
    // Both panels share this host, which supplies no model and ignores jumps.
    TreeOnlyHost host(*frame);
    for (const UnreadableFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        WriteFile(userFile, broken);
        if (!c.backup.empty())
            WriteFile(backupFile, c.backup);
        // Each case is a run of its own.
        ForgetBookmarksNotices();
        messageBoxes->shown.clear();
        {
            // Makes the folder unwritable for this block only; the test is skipped where the
            // system still lets it write.
            ScopedUnwritableFolder unwritable(folder);
            if (!unwritable.Holds())
                GTEST_SKIP() << "this system lets the test write in a folder of mode 555";
            // Two windows: the second finds the same file.
            BookmarksPanel first(host);
            BookmarksPanel second(host);
            first.CreateTree(wxID_ANY);
            second.CreateTree(wxID_ANY);
            EXPECT_EQ(Summarise(*first.GetTree()), c.expected);
            EXPECT_EQ(Summarise(*second.GetTree()), c.expected);
            bool queuedBefore = false;
            second.GetTree()->CallAfter([&] { queuedBefore = true; });
            EXPECT_TRUE(PumpUntil([&] { return queuedBefore; }));
            // Two loads of the same broken file give one message.
            EXPECT_THAT(shown(), ElementsAre("error: " + c.message));

            // Both windows close after a change.
            first.GetTree()->moved = true;
            second.GetTree()->moved = true;
            // Both saves fail, yet only one save error is shown beside the read error.
            first.SaveAndReleaseBookmarks();
            second.SaveAndReleaseBookmarks();
            EXPECT_THAT(shown(), ElementsAre("error: " + c.message, failedSave));
            // Destroyed inside the block, while the folder is still unwritable.
            first.DestroyTree();
            second.DestroyTree();
        }
        // Every file keeps its bytes, and no other was made.
        std::vector<std::string> names;
        // Lists the folder once it is writable again; no kept copy and no new file may appear.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::vector<std::string> expectedNames = {"Bookmarks.xml"};
        if (!c.backup.empty())
            expectedNames.insert(expectedNames.begin(), "Bookmarks.bak");
        EXPECT_EQ(names, expectedNames);
        EXPECT_EQ(ReadWholeFile(userFile), broken);
        if (!c.backup.empty()) {
            EXPECT_EQ(ReadWholeFile(backupFile), c.backup);
        }
    }
}

TEST_F(BookmarksTreeFileTest, SavedTreeHoldsItsGroupsAsTheyStandAndReadsBack)
{
    WriteFile(userFile, kNestedFile);
    // Loaded from the user's file written just above.
    LoadBookmarks(*tree, nullptr, folders);
    // What the user changed in the tree, not what the file said, is written.
    tree->Collapse(ItemAt(*tree, {0}));
    tree->Expand(ItemAt(*tree, {0, 1}));
    tree->SetItemText(ItemAt(*tree, {0, 1}), "In <'side'>");

    std::error_code error;
    ASSERT_TRUE(SaveBookmarks(*tree, nullptr, error));
    const std::string written = ReadWholeFile(userFile);
    // The collapsed outer group is written with no expanded attribute, and the new name's quotes
    // and angle brackets are escaped.
    EXPECT_NE(written.find("<BookmarkGroup name=\"Outer &amp; &quot;more&quot;\">\r\n"), std::string::npos);
    EXPECT_NE(written.find("<BookmarkGroup name=\"In &lt;&apos;side&apos;&gt;\" expanded=\"true\">\r\n"),
              std::string::npos);

    TemporaryFolder scratch;
    // A separate script parses the written file and writes its summary, so the check does not use
    // this program's own reader.
    ASSERT_EQ(RunFixtureScript("summarise_xml_dom.py", {userFile.string(), (scratch / "summary").string()}), 0);
    EXPECT_EQ(ReadWholeFile(scratch / "summary"), "Bookmarks\n"
                                                   "  BookmarkGroup name=Outer & \"more\"\n"
                                                   "    Bookmark name=First\n"
                                                   "      Rotation\n"
                                                   "      Origin\n"
                                                   "    BookmarkGroup name=In <'side'> expanded=true\n"
                                                   "      Bookmark name=Second\n"
                                                   "        Zoom\n"
                                                   "    BookmarkGroup name=Open but empty expanded=true\n"
                                                   "  Bookmark name=Top\n");

    wxTreeCtrl* again = NewTree();
    EXPECT_EQ(LoadBookmarks(*again, nullptr, folders).source, BookmarksSource::UserFile);
    // The second tree matches the first: names, images, expansion and bookmark values are all read
    // back.
    EXPECT_EQ(Summarise(*again), Summarise(*tree));
    EXPECT_EQ(GetItemBookmark(*again, ItemAt(*again, {0, 0}))->rotation, (std::array<float, 4>{0, 1, 0, 0}));
    EXPECT_EQ(GetItemBookmark(*again, ItemAt(*again, {0, 1, 0}))->zoom, 12.0f);
}

TEST_F(BookmarksTreeFileTest, FailedSaveKeepsTheOldFile)
{
    WriteFile(userFile, kNestedFile);
    LoadBookmarks(*tree, nullptr, folders);
    // Deleting the top group makes the tree differ from the file, so a save that went through
    // would show.
    tree->Delete(ItemAt(*tree, {0}));
    // The new file cannot be written where a folder stands.
    fs::create_directories(fs::path(folders.userData) / "Bookmarks.new" / "x");

    std::error_code error;
    EXPECT_FALSE(SaveBookmarks(*tree, nullptr, error));
    // The save failed while the folder stands at Bookmarks.new, and the user's file is still byte
    // for byte what was written before.
    EXPECT_EQ(ReadWholeFile(userFile), kNestedFile);
}

}
