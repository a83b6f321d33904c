#pragma once

class wxImageList;

// The bookmarks tree's 16 x 16 images: a folder for a group, then a ribbon
// for a bookmark. The caller owns the list.
wxImageList* MakeBookmarkImageList();
