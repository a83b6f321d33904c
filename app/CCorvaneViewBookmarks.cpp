/*
 * Bookmark commands of the view: new bookmarks and groups, snapback, saving, and freeing tree item
 * data. Every body is empty.
 */
#include "app/CCorvaneView.h"

#include "data/Bookmark.h"

#include <wx/treebase.h>

void CCorvaneView::OnNewBookmark() {}
void CCorvaneView::OnNewGroup() {}
void CCorvaneView::OnMarkForSnapback() {}
void CCorvaneView::OnGoBack() {}
void CCorvaneView::SaveAndReleaseBookmarks() {}
void CCorvaneView::FreeTreeItemData(const wxTreeItemId&) {}
void CCorvaneView::AddBookmarkCommandHandlers() {}
