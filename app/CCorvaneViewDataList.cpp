/*
 * Data list handling of the view: row selection, data-set colours, copy text and the events for
 * added or removed data sets. The queries answer with nothing (false for selected info, an empty
 * row vector, an empty copy string), and every other body is empty.
 */
#include "app/CCorvaneView.h"

void CCorvaneView::SelectDataListItem(int) {}
void CCorvaneView::SetDataSetColor(int) {}
bool CCorvaneView::HasSelectedDataInfo() const { return false; }
std::vector<int> CCorvaneView::GetSelectedDataListRows() const { return {}; }
std::string CCorvaneView::GetDataListCopyText() const { return {}; }
void CCorvaneView::SelectAllDataListRows() {}
void CCorvaneView::OnDataSetAdded(int) {}
void CCorvaneView::OnDataSetRemoving(int) {}
void CCorvaneView::RefreshDataList() {}
void CCorvaneView::OnCloseDataSets() {}
void CCorvaneView::OnGetInfo() {}
void CCorvaneView::OnViewImages() {}
void CCorvaneView::OnFindSimilarDataSet() {}
void CCorvaneView::AddDataListCommandHandlers() {}
