#pragma once

#include "app/datalist/DataListGeometry.h"
#include "app/datalist/DataListListener.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class DataListCtrl;
class DataListModel;
class DataListPanelHost;
class PacedPageOpener;

// The data list of an atlas window, one row per data set of the model, and
// the commands on its selected rows: Close Data Sets, Get Info, View Images,
// Find Similar, Copy. Keeps the rows in step with the model's data sets and
// makes the data set of a newly selected row current.
class DataListPanel : private DataListListener
{
public:
    explicit DataListPanel(DataListPanelHost& host);
    ~DataListPanel() override;

    // The filled list, hidden, as a child of the host's window.
    DataListCtrl* CreateList(int id, int columnWidth, DataListIconSize iconSize);
    void DestroyList();
    // Null before CreateList and after DestroyList.
    DataListCtrl* GetList() const { return list; }

    // Selects only that row, makes its data set current once; other
    // indices do nothing.
    void SelectItem(int index);
    // Asks for a new colour of the data set.
    void SetDataSetColor(int index);
    bool HasSelectedDataInfo() const;
    // Ascending.
    std::vector<int> GetSelectedRows() const;
    // The lines Edit/Copy puts on the clipboard for the selected rows.
    std::string GetCopyText() const;
    void SelectAllRows();
    // Edit/Copy of the data list, whatever has the keyboard.
    void CopyInfo();
    // Model events.
    void OnDataSetAdded(int index);
    // Sent before the model removes the data set.
    void OnDataSetRemoving(int index);
    void Refresh();
    // File/Close Data Set, Data/Get Info, Data/View Images, Data/Find Similar.
    void OnCloseDataSets();
    void OnGetInfo();
    void OnViewImages();
    // As a list of similar data sets, or grown into a co-expression graph.
    void OnFindSimilarDataSet(bool asGraph);

private:
    void DataListIconPressed(int row, DataListIcon icon) override;
    void OnSelectionChanged();
    void OnContextMenu();
    void OnIconPressed(int row, DataListIcon icon);
    // Inserts or deletes rows for the model, keeping the selection seen.
    void ChangeRows(const std::function<void(DataListModel&)>& change);

    DataListPanelHost& host;
    DataListCtrl* list = nullptr;
    // Set while SelectItem changes the selection itself.
    bool selectingItem = false;
    // The selection as last seen: wx reports a change of the whole.
    std::vector<int> selection;
    // Get Info's web pages, half a second apart.
    std::shared_ptr<PacedPageOpener> infoPages;
};
