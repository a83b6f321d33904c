/*
 * Layout, side-panel mode, full-screen and image-control toggles of the view. Each body is empty.
 */
#include "app/CCorvaneView.h"


void CCorvaneView::LayOut()
{
}

void CCorvaneView::SetSidePanelMode(int mode)
{
}

void CCorvaneView::OnViewExpanded()
{
}

void CCorvaneView::OnViewImageControls()
{
}

void CCorvaneView::OnEscape()
{
}

void CCorvaneView::OnViewFullScreen()
{
}

void CCorvaneView::OnSidePanelButton(int mode)
{
}
