/*
 * Structure tree handling of the view: filling, finding and refreshing trees, plus the header and
 * the structure menu. The lookups answer null, false or an empty string, so the tree refresh in
 * ActivateRenderer is skipped.
 */
#include "app/CCorvaneView.h"


void CCorvaneView::FillStructureTree(StructureTreeCtrl* tree, bool alphabetical)
{
}

StructureTreeCtrl* CCorvaneView::GetActiveStructureTree() const
{
    return nullptr;
}

bool CCorvaneView::FindTreeItem(const BrainStructure* structure)
{
    return false;
}

void CCorvaneView::InvalidateTreeIconColumns()
{
}

std::string CCorvaneView::GetSelectedStructureText() const
{
    return {};
}

StructureTreeCtrl* CCorvaneView::CreateStructureTree(int id, bool hierarchical)
{
    return nullptr;
}

void CCorvaneView::CreateHeader()
{
}

void CCorvaneView::BuildStructureMenu()
{
}

void CCorvaneView::OnFindTextChanged()
{
}
