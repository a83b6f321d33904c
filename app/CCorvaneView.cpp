/*
 * Defines the atlas view panel's construction and its lookups, control builders, layout and event
 * handlers. The panel is created as a child of the frame window; every other body returns at once,
 * and each lookup answers null.
 */
#include "app/CCorvaneView.h"

#include "scene/BrainSceneRenderer.h"
#include "scene/TabControlRenderer.h"
#include <wx/menu.h>

// With the frame as the wxPanel parent, the toolkit destroys the panel together with the frame.
CCorvaneView::CCorvaneView(wxWindow* frame)
    : wxPanel(frame)
{
}

CCorvaneView::~CCorvaneView()
{
}

void CCorvaneView::OnUpdate(View* sender, int hint)
{
}

void CCorvaneView::DestroyChildControls()
{
}

CCorvaneDoc* CCorvaneView::GetCorvaneDocument() const
{
    return nullptr;
}

BrainExpressionModel* CCorvaneView::GetModel() const
{
    return nullptr;
}

CMainFrame* CCorvaneView::GetMainFrame() const
{
    return nullptr;
}

void CCorvaneView::AddCommandHandlers()
{
}

void CCorvaneView::BuildChildControls()
{
}

void CCorvaneView::CreateFindField()
{
}

void CCorvaneView::CreateBookmarksTree()
{
}

void CCorvaneView::CreateSidePanelButtons(int wantedMode)
{
}

void CCorvaneView::CreateDataList()
{
}

void CCorvaneView::CreateBars()
{
}

void CCorvaneView::CreateGLViewAndRenderers()
{
}

void CCorvaneView::OnSize(wxSizeEvent& event)
{
}

void CCorvaneView::OnSetFocus(wxFocusEvent& event)
{
}
