#pragma once

class Bookmark;

// Where the bookmarks file reader puts what it reads: the window's tree, or a
// test's record. A handle is the adapter's own name for a group it added;
// null stands for the top level.
class BookmarksIOAdapter
{
public:
    using Handle = void*;

    virtual ~BookmarksIOAdapter() = default;
    // Adds a group after the parent's existing children. The name is UTF-8.
    virtual Handle AddGroup(const char* name, bool expanded, Handle parent) = 0;
    // Adds a copy of the bookmark after the parent's existing children.
    virtual Handle AddBookmark(const Bookmark& bookmark, Handle parent) = 0;
};
