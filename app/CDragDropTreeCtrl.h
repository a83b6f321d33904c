#pragma once

#include "app/DoubleBufferedTreeCtrl.h"

// A tree whose items the user moves by drag and drop: an item with data is
// a leaf (a bookmark), an item without data a container (a group).
class CDragDropTreeCtrl : public DoubleBufferedTreeCtrl
{
public:
    CDragDropTreeCtrl(wxWindow* parent, wxWindowID id, long style);
    ~CDragDropTreeCtrl() override;

    // Moves the item with its subtree under the parent (the hidden root for
    // the top level) after insertAfter; an invalid insertAfter puts it
    // first, the parent's last child or the item itself puts it last.
    void MoveItem(const wxTreeItemId& item, const wxTreeItemId& parent, const wxTreeItemId& insertAfter);
    // Set by every completed move and never cleared: the bookmarks file is
    // written when the window closes.
    bool moved = false;
};
