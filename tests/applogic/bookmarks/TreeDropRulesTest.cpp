/*
 * Tests the rules that turn a drop hit on a bookmark tree into a destination and into drag
 * feedback, along with the ancestor and move-in-place checks. NamedTree implements DropTree over
 * named nodes, so each case can name the dragged item, the hit item and the expected parent,
 * neighbour and mark. NameOf turns a null handle back into an empty string for comparison. Every
 * fixture test starts from the same sample tree, and Hit places the pointer in a 20-pixel row
 * whose halves decide before or after for bookmarks.
 */
#include "app/bookmarks/TreeDropRules.h"

#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {

// A tree of named nodes; bookmarks (with data) are named in lower case,
// groups in upper case.
class NamedTree : public DropTree
{
public:
    NamedTree()
    {
        nodes.push_back({"root", nullptr, {}});
        byName["root"] = &nodes.front();
    }
    // Nodes hold raw pointers to each other and byName points into nodes, so a copy would still
    // refer to the original's nodes.
    NamedTree(const NamedTree&) = delete;

    void Add(const std::string& name, const std::string& parentName = "root")
    {
        Node* parent = byName.at(parentName);
        // A deque keeps the addresses of existing elements on push_back, so the parent, children
        // and byName pointers stay valid as nodes are added.
        nodes.push_back({name, parent, {}});
        parent->children.push_back(&nodes.back());
        byName[name] = &nodes.back();
    }

    // An empty name gives a null handle, which the cases use for no item. An unknown name throws
    // from map::at.
    DropTreeNode operator[](const std::string& name) const { return name.empty() ? nullptr : byName.at(name); }
    std::string NameOf(DropTreeNode node) const { return node ? N(node)->name : ""; }

    DropTreeNode Root() const override { return &nodes.front(); }
    DropTreeNode Parent(DropTreeNode node) const override { return N(node)->parent; }
    DropTreeNode PreviousSibling(DropTreeNode node) const override
    {
        const auto& siblings = N(node)->parent->children;
        // The loop starts at 1 because the first child has no previous sibling and gets null.
        for (size_t i = 1; i < siblings.size(); ++i) {
            if (siblings[i] == node)
                return siblings[i - 1];
        }
        return nullptr;
    }
    DropTreeNode FirstChild(DropTreeNode node) const override
    {
        return N(node)->children.empty() ? nullptr : N(node)->children.front();
    }
    DropTreeNode LastChild(DropTreeNode node) const override
    {
        return N(node)->children.empty() ? nullptr : N(node)->children.back();
    }
    // Whether a node is a bookmark is read from the case of its first letter.
    bool HasData(DropTreeNode node) const override { return std::islower(static_cast<unsigned char>(N(node)->name[0])); }

private:
    struct Node
    {
        std::string name;
        Node* parent;
        std::vector<Node*> children;
    };
    static const Node* N(DropTreeNode node) { return static_cast<const Node*>(node); }

    std::deque<Node> nodes;
    std::map<std::string, Node*> byName;
};

// a
// G: g1, H: h1, g2
// E (empty)
// b
void AddSampleItems(NamedTree& tree)
{
    tree.Add("a");
    tree.Add("G");
    tree.Add("g1", "G");
    tree.Add("H", "G");
    tree.Add("h1", "H");
    tree.Add("g2", "G");
    tree.Add("E");
    tree.Add("b");
}

using Place = DropHit::Place;
using DP = DropDestination::Place;

class TreeDropRulesTest : public ::testing::Test
{
protected:
    TreeDropRulesTest() { AddSampleItems(tree); }

    NamedTree tree;
};

// Rows are 20 pixels high from 100; the middle is 110.
DropHit Hit(const NamedTree& tree, const std::string& item, Place place, int y = 105)
{
    // The last two values bound the hit row, 100 to 120. The default y of 105 is in the upper
    // half.
    return DropHit{tree[item], place, y, 100, 120};
}

TEST_F(TreeDropRulesTest, AncestorsAreTheChainOfParentsBelowTheRoot)
{
    struct Case
    {
        const char* item;
        const char* candidate;
        bool expected;
    };
    // The root is no one's ancestor here, an item is not its own ancestor, and a null candidate
    // gives false.
    const Case cases[] = {
        {"h1", "H", true}, {"h1", "G", true},  {"H", "G", true},     {"G", "h1", false},
        {"G", "G", false}, {"a", "root", false}, {"g1", "a", false}, {"b", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsTreeAncestor(tree, tree[c.item], tree[c.candidate]), c.expected) << c.item << " " << c.candidate;
}

TEST_F(TreeDropRulesTest, DestinationOfARelease)
{
    struct Case
    {
        const char* what;
        const char* dragged;
        DropHit hit;
        bool moves;
        const char* parent;
        DP place;
        const char* after;
    };
    // Over a bookmark the middle pixel, 110, still counts as the upper half. It places the item
    // after the previous sibling, E, or first in the parent when there is none, and a pixel lower
    // places it after the bookmark. A group's label puts the item first inside the group whatever
    // the y, and its icon puts it after the group in the group's parent. A drop onto the dragged
    // group or anything below it is refused.
    const Case cases[] = {
        {"over itself", "G", Hit(tree, "G", Place::OnItem), false, "", DP::First, ""},
        {"over a child", "G", Hit(tree, "g1", Place::OnItem), false, "", DP::First, ""},
        {"over a grandchild's icon", "G", Hit(tree, "h1", Place::OnItemIcon), false, "", DP::First, ""},
        {"upper half of a bookmark", "a", Hit(tree, "b", Place::OnItem, 110), true, "root", DP::After, "E"},
        {"lower half of a bookmark", "a", Hit(tree, "b", Place::OnItem, 111), true, "root", DP::After, "b"},
        {"upper half of a first bookmark", "b", Hit(tree, "a", Place::OnItem, 100), true, "root", DP::First, ""},
        {"upper half of a first child", "b", Hit(tree, "g1", Place::OnItem), true, "G", DP::First, ""},
        {"lower half of a nested bookmark", "a", Hit(tree, "h1", Place::OnItem, 119), true, "H", DP::After, "h1"},
        {"a bookmark's icon counts as the bookmark", "a", Hit(tree, "g2", Place::OnItemIcon, 115), true, "G", DP::After,
         "g2"},
        {"group label", "a", Hit(tree, "G", Place::OnItem, 115), true, "G", DP::First, ""},
        {"empty group label", "b", Hit(tree, "E", Place::OnItem), true, "E", DP::First, ""},
        {"group icon", "a", Hit(tree, "G", Place::OnItemIcon), true, "root", DP::After, "G"},
        {"nested group icon", "b", Hit(tree, "H", Place::OnItemIcon), true, "G", DP::After, "H"},
        {"below the items", "G", Hit(tree, "", Place::BelowItems), true, "root", DP::Last, ""},
        {"below the items, the first item", "a", Hit(tree, "", Place::BelowItems), true, "root", DP::Last, ""},
        {"off the items elsewhere", "a", Hit(tree, "", Place::Elsewhere), false, "", DP::First, ""},
    };
    for (const Case& c : cases) {
        const auto destination = DropDestinationAt(tree, tree[c.dragged], c.hit);
        ASSERT_EQ(destination.has_value(), c.moves) << c.what;
        // Without a destination there is no parent, place or neighbour to compare.
        if (!destination)
            continue;
        EXPECT_EQ(tree.NameOf(destination->parent), c.parent) << c.what;
        EXPECT_EQ(destination->place, c.place) << c.what;
        EXPECT_EQ(tree.NameOf(destination->after), c.after) << c.what;
    }
}

TEST_F(TreeDropRulesTest, FeedbackWhileDragging)
{
    struct Case
    {
        const char* what;
        const char* dragged;
        DropHit hit;
        bool changes;
        const char* highlight;
        const char* markItem;
        bool markAfter;
        const char* target;
    };
    // A mark whose after flag is false is drawn before its item. So the upper half of b marks
    // before b, and a group label marks before the group's first child. Below the items the mark
    // goes after the last top-level item, b, which is also the target. Off the items the feedback
    // still changes, to nothing highlighted, marked or targeted.
    const Case cases[] = {
        {"over itself", "G", Hit(tree, "G", Place::OnItem), false, "", "", false, ""},
        {"over a descendant", "G", Hit(tree, "h1", Place::OnItem), false, "", "", false, ""},
        {"upper half of a bookmark", "a", Hit(tree, "b", Place::OnItem, 110), true, "b", "b", false, "b"},
        {"lower half of a bookmark", "a", Hit(tree, "b", Place::OnItem, 111), true, "b", "b", true, "b"},
        {"group label", "a", Hit(tree, "G", Place::OnItem), true, "G", "g1", false, "G"},
        {"group icon", "a", Hit(tree, "G", Place::OnItemIcon), true, "G", "G", true, "G"},
        {"empty group label", "a", Hit(tree, "E", Place::OnItem), true, "E", "", false, "E"},
        {"below the items", "G", Hit(tree, "", Place::BelowItems), true, "", "b", true, "b"},
        {"off the items elsewhere", "a", Hit(tree, "", Place::Elsewhere), true, "", "", false, ""},
    };
    for (const Case& c : cases) {
        const DropFeedback feedback = DropFeedbackAt(tree, tree[c.dragged], c.hit);
        EXPECT_EQ(feedback.changes, c.changes) << c.what;
        EXPECT_EQ(tree.NameOf(feedback.highlight), c.highlight) << c.what;
        EXPECT_EQ(tree.NameOf(feedback.mark.item), c.markItem) << c.what;
        // The after flag is checked only when there is a mark item for it to belong to.
        if (feedback.mark.item) {
            EXPECT_EQ(feedback.mark.after, c.markAfter) << c.what;
        }
        EXPECT_EQ(tree.NameOf(feedback.target), c.target) << c.what;
    }
}

TEST(TreeDropRulesEmptyTreeTest, BelowTheItemsThereIsNoMarkAndNoTarget)
{
    const NamedTree empty;
    // With no items, BelowItems has no last item to mark or target, yet it still counts as a
    // change.
    const DropFeedback feedback = DropFeedbackAt(empty, nullptr, DropHit{nullptr, Place::BelowItems, 5, 0, 0});
    EXPECT_TRUE(feedback.changes);
    EXPECT_EQ(feedback.mark.item, nullptr);
    EXPECT_EQ(feedback.target, nullptr);
    EXPECT_EQ(feedback.highlight, nullptr);
}

TEST_F(TreeDropRulesTest, OnlyTheOwnPlaceIsAMoveInPlace)
{
    struct Case
    {
        const char* item;
        const char* parent;
        DP place;
        const char* after;
        bool expected;
    };
    // An item is in place only when the destination says where it already sits: first in its
    // parent for a first child, or after its own previous sibling. Last, a different parent, or a
    // different neighbour, including the item itself, is a move.
    const Case cases[] = {
        {"a", "root", DP::First, "", true},   {"b", "root", DP::After, "E", true},
        {"g1", "G", DP::First, "", true},     {"g2", "G", DP::After, "H", true},
        // The end counts as a move even for the last item.
        {"b", "root", DP::Last, "", false},   {"a", "root", DP::After, "b", false},
        {"b", "root", DP::First, "", false},  {"g1", "root", DP::First, "", false},
        {"g2", "G", DP::After, "g1", false},  {"b", "root", DP::After, "b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsMoveInPlace(tree, tree[c.item], DropDestination{tree[c.parent], c.place, tree[c.after]}), c.expected)
            << c.item << " to " << c.parent << " after " << c.after;
}

} // namespace
