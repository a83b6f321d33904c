/*
 * Builds the drag-and-drop bookmark tree on top of the double-buffered tree. As written, MoveItem
 * leaves the tree unchanged.
 */
#include "app/CDragDropTreeCtrl.h"

CDragDropTreeCtrl::CDragDropTreeCtrl(wxWindow* parent, wxWindowID id, long style)
    : DoubleBufferedTreeCtrl(parent, id, style)
{
}

CDragDropTreeCtrl::~CDragDropTreeCtrl() = default;

void CDragDropTreeCtrl::MoveItem(const wxTreeItemId&, const wxTreeItemId&, const wxTreeItemId&) {}
