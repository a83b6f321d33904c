/*
 * Creates a plain panel parented to the frame that adds no controls of its own.
 */
#include "app/EmptyView.h"

EmptyView::EmptyView(wxWindow* frame)
    : wxPanel(frame)
{
}
