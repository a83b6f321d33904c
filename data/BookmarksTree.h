#pragma once

#include <string>
#include <vector>

class Bookmark;

// The bookmarks tree as the file writer walks it; the window's tree control
// implements it. An item is the tree's own handle; null stands for the top
// level.
class BookmarksTree
{
public:
    using Item = const void*;

    virtual ~BookmarksTree() = default;
    // The items under the parent, in tree order.
    virtual std::vector<Item> GetChildren(Item parent) const = 0;
    // The bookmark an item holds; null for a group.
    virtual const Bookmark* GetBookmark(Item item) const = 0;
    // A group's name, UTF-8.
    virtual std::string GetGroupName(Item item) const = 0;
    virtual bool IsExpanded(Item item) const = 0;
};
