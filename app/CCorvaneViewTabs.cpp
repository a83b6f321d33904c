#include "app/CCorvaneView.h"


void CCorvaneView::FindSimilar(const char* name, const char* text, int dataSetId, int structureId, int extra, bool asGraph)
{
}

void CCorvaneView::StartListSearch(const char* project, int rootStructureId, int structureId, int c)
{
}

void CCorvaneView::ShowPrimaryListTab()
{
}

void CCorvaneView::ShowSecondaryListTab()
{
}

void CCorvaneView::ShowGraphTab()
{
}

bool CCorvaneView::IsDocumentTabSelected() const
{
    return false;
}

void CCorvaneView::UpdateTabCaption()
{
}

PagedGeneList* CCorvaneView::GetCurrentGeneList() const
{
    return nullptr;
}

void CCorvaneView::ActivateRenderer(GLRenderer* renderer)
{
}

void CCorvaneView::TabDeactivated(int index, void* tabData)
{
}

void CCorvaneView::TabSelected(int index, void* tabData)
{
}

void CCorvaneView::TabClosed(int index, void* tabData)
{
}
