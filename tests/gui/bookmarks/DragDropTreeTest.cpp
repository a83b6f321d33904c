/*
 * Moves items in a CDragDropTreeCtrl of bookmarks and groups, both by calling MoveItem directly
 * and by sending synthetic mouse events, and checks the resulting order, expansion, item data,
 * images, selection and moved flag. SetUp shows a frame and MakeTree builds a fixed tree,
 * recording each item's id in items under its text. MakeTree can be run again to destroy the old
 * tree and give each table case a fresh start. Outline renders the whole tree as one string so a
 * layout is compared in a single check, and Find looks items up by text so checks made after a
 * move do not depend on ids recorded before it. CountedData counts its own destruction into
 * deletedData, so any bookmark data deleted during a move shows up as a nonzero count.
 */
#include "../GuiTest.h"

#include "app/bookmarks/BookmarksTreeFile.h"
#include "app/bookmarks/CDragDropTreeCtrl.h"

#include <wx/app.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>

#include <map>
#include <string>

namespace {

// Item data whose destructor increments the counter it was given, so a test can count how many
// bookmark data objects the tree has deleted.
class CountedData : public wxTreeItemData
{
public:
    explicit CountedData(int& deleted) : deleted(deleted) {}
    ~CountedData() override { ++deleted; }

private:
    // A reference rather than a copy, so every instance updates the fixture's single deletedData.
    int& deleted;
};

class DragDropTreeTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        frame = MakeShownFrame(wxSize(320, 360));
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        MakeTree();
    }

    // a
    // G (expanded): g1, H (collapsed): h1, g2
    // E (empty)
    // b
    // Bookmarks are in lower case and carry data and image 2; groups image 0,
    // selected image 1.
    void MakeTree()
    {
        // When MakeTree runs again, destroying the previous tree also removes it from the frame's
        // sizer, leaving only the new tree laid out.
        if (tree)
            tree->Destroy();
        // Because of wxTR_HIDE_ROOT the "root" item is never drawn, so the visible top level is a,
        // G, E and b.
        tree = new CDragDropTreeCtrl(frame, wxID_ANY, wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT);
        frame->GetSizer()->Add(tree, 1, wxEXPAND);
        auto* images = new wxImageList(16, 16);
        // Three solid 16x16 images get indexes 0, 1 and 2, which are the indexes Add uses for
        // groups, selected groups and bookmarks.
        for (const wxColour& colour : {*wxRED, *wxGREEN, *wxBLUE}) {
            wxImage image(16, 16);
            image.SetRGB(wxRect(0, 0, 16, 16), colour.Red(), colour.Green(), colour.Blue());
            images->Add(wxBitmap(image));
        }
        // AssignImageList gives ownership of the list to the tree, so the list is not deleted
        // here.
        tree->AssignImageList(images);
        // Ids from a destroyed tree are stale, so the map is cleared and rebuilt together with the
        // tree.
        items.clear();
        items["root"] = tree->AddRoot("root");
        Add("a", "root");
        Add("G", "root");
        Add("g1", "G");
        Add("H", "G");
        Add("h1", "H");
        Add("g2", "G");
        Add("E", "root");
        Add("b", "root");
        // Only G is expanded and H stays collapsed under it, which gives the starting outline "a
        // G+[g1 H[h1] g2] E b".
        tree->Expand(items["G"]);
        frame->Layout();
        // The tree lays its rows out when idle.
        Settle();
    }

    void Add(const std::string& name, const std::string& parent)
    {
        // A lower-case first letter marks a bookmark. Every name passed here is non-empty, so
        // name[0] exists, and the cast to unsigned char keeps islower defined for any byte value.
        const bool bookmark = std::islower(static_cast<unsigned char>(name[0]));
        // items.at requires the parent to have been added earlier. Bookmarks get image 2 in both
        // states and a CountedData, while groups get images 0 and 1 and no data; for example "H"
        // gets (0, 1, nullptr).
        items[name] = tree->AppendItem(items.at(parent), name, bookmark ? 2 : 0, bookmark ? 2 : 1,
                                       bookmark ? new CountedData(deletedData) : nullptr);
    }

    // Texts in order; children in brackets, "+" after an expanded item.
    std::string Outline(const wxTreeItemId& parent) const
    {
        // Brackets are added whenever ItemHasChildren reports true, even if no child exists. That
        // is why the expanded empty group in a later test prints as "O+[]".
        std::string text;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
             child = tree->GetNextChild(parent, cookie)) {
            if (!text.empty())
                text += ' ';
            text += tree->GetItemText(child).utf8_string();
            if (tree->IsExpanded(child))
                text += '+';
            if (tree->ItemHasChildren(child))
                text += '[' + Outline(child) + ']';
        }
        return text;
    }
    std::string Outline() const { return Outline(tree->GetRootItem()); }

    // Searches depth-first in pre-order and returns the first item whose text matches, or an
    // invalid id if none matches. The fixture's names are unique, so the first match is the only
    // one.
    wxTreeItemId Find(const std::string& text, const wxTreeItemId& parent) const
    {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
             child = tree->GetNextChild(parent, cookie)) {
            if (tree->GetItemText(child).utf8_string() == text)
                return child;
            if (wxTreeItemId found = Find(text, child); found.IsOk())
                return found;
        }
        return wxTreeItemId();
    }
    wxTreeItemId Find(const std::string& text) const { return Find(text, tree->GetRootItem()); }

    // With textOnly true, GetBoundingRect gives the label's rectangle. The expectation fails and
    // names the item if the item is missing or not visible, for example a child of a collapsed
    // group.
    wxPoint LabelCentre(const std::string& name) const
    {
        wxRect rect;
        EXPECT_TRUE(tree->GetBoundingRect(Find(name), rect, true)) << name;
        return rect.GetPosition() + rect.GetSize() / 2;
    }

    // Delivers the event straight to the tree's handler without going through the windowing
    // system, so the drag logic runs synchronously. m_leftDown tells the handler whether the
    // button is held during motion.
    void SendMouse(wxEventType type, const wxPoint& point, bool leftDown)
    {
        wxMouseEvent event(type);
        event.SetEventObject(tree);
        event.SetPosition(point);
        event.m_leftDown = leftDown;
        tree->GetEventHandler()->ProcessEvent(event);
    }

    // Presses on the label and then moves right by 1, 2 and 3 pixels, so the control has to start
    // dragging within 3 pixels of motion.
    void StartDrag(const std::string& name)
    {
        const wxPoint start = LabelCentre(name);
        SendMouse(wxEVT_LEFT_DOWN, start, true);
        for (int step = 1; step <= 3; ++step)
            SendMouse(wxEVT_MOTION, start + wxPoint(step, 0), true);
        // Inside this helper, ASSERT_TRUE only returns from StartDrag; the calling test keeps
        // running after a failure.
        ASSERT_TRUE(tree->IsDragging());
    }

    wxFrame* frame = nullptr;
    CDragDropTreeCtrl* tree = nullptr;
    std::map<std::string, wxTreeItemId> items;
    int deletedData = 0;
};

TEST_F(DragDropTreeTest, AMovedGroupKeepsItsSubtreeDataImagesAndExpansionAndEndsUpSelected)
{
    std::map<std::string, wxTreeItemData*> data;
    for (const char* name : {"a", "g1", "h1", "g2", "b"})
        data[name] = tree->GetItemData(items[name]);

    // Inserting G after b moves it to the end of the top level, carrying its children, its
    // expansion and H's collapsed state with it.
    tree->MoveItem(items["G"], items["root"], items["b"]);

    EXPECT_EQ(Outline(), "a E b G+[g1 H[h1] g2]");
    // Each bookmark keeps the same data pointer it had before the move, so the data was carried
    // over rather than recreated.
    for (const auto& [name, itemData] : data)
        EXPECT_EQ(tree->GetItemData(Find(name)), itemData) << name;
    EXPECT_EQ(tree->GetItemData(Find("G")), nullptr);
    EXPECT_EQ(tree->GetItemImage(Find("G")), 0);
    EXPECT_EQ(tree->GetItemImage(Find("G"), wxTreeItemIcon_Selected), 1);
    EXPECT_EQ(tree->GetItemImage(Find("h1")), 2);
    EXPECT_EQ(tree->GetSelection(), Find("G"));
    EXPECT_TRUE(tree->moved);
    EXPECT_EQ(deletedData, 0);

    // Nothing was deleted by the move. Clearing the tree then destroys exactly the five
    // CountedData objects.
    tree->DeleteAllItems();
    EXPECT_EQ(deletedData, 5);
}

TEST_F(DragDropTreeTest, AMovedEmptyGroupKeepsItsExpansion)
{
    // Adds the empty group O after b; it shows as expanded, and the moves below must keep it that
    // way.
    InsertGroupItem(*tree, items["root"], items["b"], "O", true);
    ASSERT_EQ(Outline(), "a G+[g1 H[h1] g2] E b O+[]");

    tree->MoveItem(Find("O"), items["G"], items["g2"]);
    // An invalid insert-after id places E first inside G.
    tree->MoveItem(items["E"], items["G"], wxTreeItemId());
    EXPECT_EQ(Outline(), "a G+[E g1 H[h1] g2 O+[]] b");

    // Moving O to the top level with an invalid insert-after id puts it first, still expanded.
    tree->MoveItem(Find("O"), items["root"], wxTreeItemId());
    EXPECT_EQ(Outline(), "O+[] a G+[E g1 H[h1] g2] b");
}

TEST_F(DragDropTreeTest, OnlyARealMoveSetsTheMovedFlag)
{
    struct Case
    {
        const char* what;
        const char* item;
        const char* parent;
        // Empty: first; "last": the parent's last child.
        const char* after;
        const char* outline;
        bool moved;
    };
    // The starting outline. Cases that expect it unchanged still differ in whether moved is set.
    const char* const unchanged = "a G+[g1 H[h1] g2] E b";
    const Case cases[] = {
        {"after its previous sibling", "g2", "G", "H", unchanged, false},
        {"first, already first", "a", "root", "", unchanged, false},
        {"into its own subtree", "G", "H", "", unchanged, false},
        // Intended: the end is a move even for the last item.
        {"the last item to the end", "b", "root", "last", unchanged, true},
        {"after itself", "a", "root", "a", unchanged, true},
        {"into a group", "a", "G", "g1", "G+[g1 a H[h1] g2] E b", true},
        // Selecting the moved item shows it.
        {"first into a collapsed group", "b", "H", "", "a G+[g1 H+[b h1] g2] E", true},
        {"to the end of the top level", "a", "root", "last", "G+[g1 H[h1] g2] E b a", true},
    };
    // Each case rebuilds the tree and resets deletedData, so no case sees another case's move or
    // deletions.
    for (const Case& c : cases) {
        MakeTree();
        deletedData = 0;
        const std::string after = c.after;
        // Resolves the after field: "last" becomes the parent's current last child (b under root),
        // an empty value becomes an invalid id meaning first, and any other value is the named
        // item's id.
        const wxTreeItemId insertAfter = after == "last" ? tree->GetLastChild(items[c.parent])
                                         : after.empty() ? wxTreeItemId()
                                                         : items[after];
        tree->MoveItem(items[c.item], items[c.parent], insertAfter);
        EXPECT_EQ(Outline(), c.outline) << c.what;
        EXPECT_EQ(tree->moved, c.moved) << c.what;
        EXPECT_EQ(deletedData, 0) << c.what;
    }
}

TEST_F(DragDropTreeTest, AGroupDraggedBelowTheLastItemGoesToTheEnd)
{
    StartDrag("G");

    // Over its own child there is nowhere to drop.
    SendMouse(wxEVT_MOTION, LabelCentre("g1"), true);
    // A group cannot be dropped inside its own subtree, so the target over g1 is invalid. Over the
    // row of a, the target is a itself.
    EXPECT_FALSE(tree->UpdateDropTarget(LabelCentre("g1")).IsOk());
    EXPECT_EQ(tree->UpdateDropTarget(LabelCentre("a")), Find("a"));

    // This point, 20 pixels above the bottom of the tall tree, lies below every row.
    // UpdateDropTarget maps it to b, the last top-level item, and releasing there appends G at the
    // end.
    const wxPoint below(40, tree->GetClientSize().y - 20);
    EXPECT_EQ(tree->UpdateDropTarget(below), Find("b"));
    SendMouse(wxEVT_MOTION, below, true);
    SendMouse(wxEVT_LEFT_UP, below, false);
    Settle();

    EXPECT_FALSE(tree->IsDragging());
    EXPECT_EQ(Outline(), "a E b G+[g1 H[h1] g2]");
    EXPECT_EQ(tree->GetSelection(), Find("G"));
    EXPECT_TRUE(tree->moved);
    EXPECT_EQ(deletedData, 0);
}

TEST_F(DragDropTreeTest, NothingIsDraggedFromBelowTheItemsAndReleasingOverItsOwnChildMovesNothing)
{
    tree->SelectItem(Find("G"));
    // A point below the last row, where there is no item to pick up.
    const wxPoint blank(40, tree->GetClientSize().y - 20);
    // Pressing on blank space and moving up by 10, 20 and 30 pixels must not start a drag.
    SendMouse(wxEVT_LEFT_DOWN, blank, true);
    for (int step = 1; step <= 3; ++step)
        SendMouse(wxEVT_MOTION, blank - wxPoint(0, 10 * step), true);
    EXPECT_FALSE(tree->IsDragging());
    SendMouse(wxEVT_LEFT_UP, blank - wxPoint(0, 30), false);

    // A drag of G released over its own child g2 leaves the outline unchanged and the moved flag
    // clear.
    StartDrag("G");
    SendMouse(wxEVT_MOTION, LabelCentre("g2"), true);
    SendMouse(wxEVT_LEFT_UP, LabelCentre("g2"), false);
    Settle();

    EXPECT_FALSE(tree->IsDragging());
    EXPECT_EQ(Outline(), "a G+[g1 H[h1] g2] E b");
    EXPECT_FALSE(tree->moved);
}

TEST_F(DragDropTreeTest, RestingOverACollapsedGroupExpandsItAndAtTheBottomEdgeTheTreeScrolls)
{
    StartDrag("a");
    SendMouse(wxEVT_MOTION, LabelCentre("H"), true);
    // Resting over the collapsed group H expands it after a delay; the pump waits up to 3 seconds
    // for that.
    EXPECT_TRUE(PumpUntil([&] { return tree->IsExpanded(Find("H")); }, std::chrono::seconds(3)));
    // Releasing over the dragged item itself moves nothing.
    SendMouse(wxEVT_LEFT_UP, LabelCentre("a"), false);
    EXPECT_FALSE(tree->moved);

    // Shrinking the client area to 60 pixels hides the lower rows, so the tree has room to scroll.
    // The assertion confirms the view starts at the top.
    frame->SetClientSize(320, 60);
    Settle();
    ASSERT_EQ(tree->GetViewStart().y, 0);
    StartDrag("a");
    // A point 3 pixels above the bottom edge is within the band where a drag makes the tree scroll
    // down by itself.
    SendMouse(wxEVT_MOTION, wxPoint(40, tree->GetClientSize().y - 3), true);
    EXPECT_TRUE(PumpUntil([&] { return tree->GetViewStart().y > 0; }, std::chrono::seconds(3)));
    SendMouse(wxEVT_LEFT_UP, LabelCentre("a"), false);
}

} // namespace
