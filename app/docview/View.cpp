/*
 * Unlinks a view from its document and frame when the view is destroyed; the base update does
 * nothing.
 */
#include "app/docview/View.h"

#include "app/docview/Document.h"
#include "app/docview/DocumentFrame.h"

View::~View()
{
    if (document)
        document->RemoveView(*this);
    if (frame && frame->view == this)
        frame->view = nullptr;
}

void View::OnUpdate(View*, int)
{
}
