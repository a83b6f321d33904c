/*
 * Builds the data list as a child of the host's window, sends its selection, context-menu and icon
 * events to handlers, and runs the data-list commands on the selected rows. The host hands out the
 * model, scene, search controller and command runner at each call, so any of them may be null at a
 * given moment. `selection` mirrors the list's selection as last seen: OnSelectionChanged compares
 * it with the new selection to choose the model's current data set. SelectItem and ChangeRows
 * raise `selectingItem` so that their own selection changes leave the current data set alone. Find
 * Similar and the enabling of its menu items both go through FindSimilarRouteOf.
 */
#include "app/datalist/DataListPanel.h"

#include "app/datalist/DataListCommands.h"
#include "app/datalist/DataListCtrl.h"
#include "app/datalist/DataListDialogs.h"
#include "app/datalist/DataListPanelHost.h"
#include "app/datalist/DataListSelection.h"
#include "app/datalist/DataListTexts.h"
#include "app/datalist/FindSimilarRoute.h"
#include "app/datalist/PacedPageOpener.h"
#include "app/widgets/GuardedHandler.h"
#include "app/widgets/ScopedFlag.h"
#include "atlas/Atlas.h"
#include "core/Browser.h"
#include "core/UserMessages.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "data/SearchController.h"
#include "platform/Clipboard.h"
#include "scene/renderer/BrainSceneRenderer.h"

#include <wx/menu.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

namespace {

// The command of the context menu's Copy item; OnContextMenu handles it itself and never passes it
// to host.RunCommand.
constexpr int kCopyCommand = 57634;
// The pause between two Get Info pages; PacedPageOpener starts its timer with this count of
// milliseconds.
constexpr std::chrono::milliseconds kInfoPagePause(500);

// The correlation search of the atlas's own URL set; empty without one.
std::string OwnCorrelationSearchUrl(const Atlas& atlas)
{
    // Any std::exception thrown while the URL is looked up counts as no URL, so Find Similar takes
    // another route instead of failing.
    try {
        return atlas.GetCorrelationSearchUrl(atlas.GetProject().c_str());
    } catch (const std::exception&) {
        return {};
    }
}

FindSimilarRoute FindSimilarRouteOf(const Atlas& atlas, const GeneExpression* dataSet)
{
    // The route rests on three facts: whether the atlas is a mouse atlas, whether it has its own
    // URL, and whether the data set can be searched for. For example, a non-mouse atlas with a URL
    // gives CorrelationPage whatever the data set is.
    return ChooseFindSimilarRoute(atlas.IsMouseAtlas(), !OwnCorrelationSearchUrl(atlas).empty(),
                                  IsCorrelationSearchAvailable(dataSet));
}

}

// The host is held by reference, so it must outlive the panel.
DataListPanel::DataListPanel(DataListPanelHost& host) : host(host)
{
}

DataListPanel::~DataListPanel() = default;

DataListCtrl* DataListPanel::CreateList(int id, int columnWidth, DataListIconSize iconSize)
{
    // The list reads the model through a callback, so it always sees the host's model of the
    // moment, null included. The panel passes itself as the DataListListener whose
    // DataListIconPressed it overrides.
    auto* made = new DataListCtrl(
        &host.GetPanelParent(), id, columnWidth, iconSize,
        [this]() -> const BrainExpressionModel* { return host.GetModel(); }, this);
    made->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED,
               [this](wxDataViewEvent&) { RunGuardedHandler([this] { OnSelectionChanged(); }); });
    // A right click that hits no row gives an invalid item, and then no menu is shown.
    made->Bind(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, [this](wxDataViewEvent& event) {
        if (event.GetItem().IsOk())
            RunGuardedHandler([this] { OnContextMenu(); });
    });
    // A new list has no selection yet, so the mirror is emptied to match it before Fill adds the
    // rows.
    selection.clear();
    made->Hide();
    made->GetRows().Fill();
    list = made;
    return list;
}

void DataListPanel::DestroyList()
{
    if (list) {
        // The pointer is cleared so that every method that tests `list` does nothing afterwards.
        list->Destroy();
        list = nullptr;
    }
}

// Clicks on a row's icons are acted on after the press: the list selects
// the row first, and a colour dialog must not open inside the toolkit's
// press handling. A window that goes first takes its queued calls with it.
void DataListPanel::DataListIconPressed(int row, DataListIcon icon)
{
    // The row and the icon are copied into the queued call. The row is looked up in the model only
    // when the call runs, and OnIconPressed returns early if the model or the data set is null by
    // then.
    host.GetPanelParent().CallAfter([this, row, icon] { RunGuardedHandler([&] { OnIconPressed(row, icon); }); });
}

void DataListPanel::SelectItem(int index)
{
    // No list, or an index out of range (including the -1 that GetRowToSelectAfterClosing can
    // return): nothing changes.
    if (!list || index < 0 || index >= list->GetRows().GetRowCount())
        return;
    {
        // While the flag is up, OnSelectionChanged only records the selection. The current data
        // set is therefore set once, below, and not once for each selection event.
        ScopedFlag guard(selectingItem);
        const wxDataViewItem item = list->GetRowItem(index);
        list->UnselectAll();
        list->Select(item);
        list->EnsureVisible(item);
        // The mirror is read inside the guard, so the next change the user makes is compared with
        // this one-row selection.
        selection = GetSelectedRows();
    }
    if (BrainExpressionModel* model = host.GetModel())
        model->SetCurrentGene(model->GetGene(index), true);
}

void DataListPanel::SetDataSetColor(int index)
{
    BrainExpressionModel* model = host.GetModel();
    const GeneExpression* dataSet = model ? model->GetGene(index) : nullptr;
    if (!dataSet)
        return;
    wxColour chosen;
    // The dialog starts from the data set's current marker colour. A false result, such as a
    // cancelled dialog, leaves the colour unchanged.
    if (!ChooseDataSetColor(host.GetPanelParent(), GetDataSetMarkerColour(dataSet->color), chosen))
        return;
    // Downloads may have added or closed data sets while the dialog was up:
    // the colour goes to the data set it was chosen for, wherever it is now.
    model = host.GetModel();
    // The search goes by pointer. If the data set was closed in the meantime, `now` stays -1 and
    // the chosen colour is dropped.
    int now = -1;
    for (int each = 0; model && each < model->GetGeneCount(); ++each)
        if (model->GetGene(each) == dataSet)
            now = each;
    if (now < 0)
        return;
    // wxColour channels run from 0 to 255, while the model takes fractions; for example, a channel
    // of 128 becomes about 0.502.
    model->SetGeneColor(now, chosen.Red() / 255.0f, chosen.Green() / 255.0f, chosen.Blue() / 255.0f);
}

bool DataListPanel::HasSelectedDataInfo() const
{
    const BrainExpressionModel* model = host.GetModel();
    const std::vector<int> rows = GetSelectedRows();
    // Only the first selected row counts, which is the lowest because GetSelectedRows sorts.
    const GeneExpression* dataSet = model && !rows.empty() ? model->GetGene(rows.front()) : nullptr;
    // True exactly when Find Similar would do more than show the missing-series message; this
    // result enables both Find Similar menu items.
    return dataSet && FindSimilarRouteOf(*model->GetAtlas(), dataSet) != FindSimilarRoute::MissingSeriesMessage;
}

std::vector<int> DataListPanel::GetSelectedRows() const
{
    std::vector<int> rows;
    if (!list)
        return rows;
    wxDataViewItemArray items;
    list->GetSelections(items);
    for (const wxDataViewItem& item : items)
        rows.push_back(static_cast<int>(list->GetRows().GetRow(item)));
    // The rows are sorted because the set operations in GetCurrentRowAfterSelection and the
    // reverse loop in OnCloseDataSets both need them ascending.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::string DataListPanel::GetCopyText() const
{
    const BrainExpressionModel* model = host.GetModel();
    if (!model)
        return {};
    std::vector<DataListCopyRow> rows;
    // Rows whose data set is null are skipped. With no rows selected, the text is just the header
    // line.
    for (int row : GetSelectedRows())
        if (const GeneExpression* dataSet = model->GetGene(row))
            rows.push_back({dataSet->symbol, dataSet->name, dataSet->GetId()});
    return FormatDataListCopyText(model->GetAtlas()->GetDataSetKindLabel(), rows);
}

void DataListPanel::SelectAllRows()
{
    if (!list)
        return;
    // After the selection is made in code, OnSelectionChanged is called directly. It refreshes the
    // mirror and, when rows were newly selected, makes the last of them current.
    list->SelectAll();
    OnSelectionChanged();
}

// Rows that come or go move the selected rows without the user choosing
// other data sets.
void DataListPanel::ChangeRows(const std::function<void(DataListModel&)>& change)
{
    if (!list)
        return;
    // The flag keeps the selection events raised by inserting or deleting rows from changing the
    // current data set. The mirror is then read again so that the shifted indices become the
    // baseline.
    ScopedFlag guard(selectingItem);
    change(list->GetRows());
    selection = GetSelectedRows();
}

void DataListPanel::OnDataSetAdded(int index)
{
    ChangeRows([index](DataListModel& rows) { rows.InsertRow(index); });
    // Once the row is in, SelectItem makes the new data set the only selected row and the current
    // one.
    SelectItem(index);
}

// The model takes care of its current data set itself.
void DataListPanel::OnDataSetRemoving(int index)
{
    ChangeRows([index](DataListModel& rows) { rows.DeleteRow(index); });
}

void DataListPanel::Refresh()
{
    if (list)
        list->Refresh();
}

void DataListPanel::OnSelectionChanged()
{
    // The mirror is updated even while selectingItem is set, so it never falls behind the list.
    const std::vector<int> before = std::exchange(selection, GetSelectedRows());
    if (selectingItem)
        return;
    // Example: with before {1} and after {1,3,4}, rows 3 and 4 are new and row 4 becomes current.
    // With before {1,3} and after {3}, no row is new and row 1 was dropped, so row 3, the first
    // still selected, becomes current.
    const CurrentRowChange change = GetCurrentRowAfterSelection(before, selection);
    BrainExpressionModel* model = host.GetModel();
    if (change.changes && model)
        model->SetCurrentGene(model->GetGene(change.row), true);
}

void DataListPanel::OnIconPressed(int row, DataListIcon icon)
{
    BrainExpressionModel* model = host.GetModel();
    const GeneExpression* dataSet = model ? model->GetGene(row) : nullptr;
    // The microarray probes of the human atlas have neither box nor marker.
    if (!dataSet || model->GetAtlas()->IsHumanAtlas())
        return;
    // The check box flips visibility from the data set's current flag, and the marker opens the
    // colour dialog. Any other icon value does nothing.
    if (icon == DataListIcon::kCheckBox)
        model->SetGeneVisible(row, !dataSet->visible);
    else if (icon == DataListIcon::kMarker)
        SetDataSetColor(row);
}

void DataListPanel::OnContextMenu()
{
    BrainSceneRenderer* scene = host.GetSceneRenderer();
    wxMenu menu;
    std::vector<std::pair<int, int>> itemCommands;
    // The entries are in menu order; a null text marks the separator before Close.
    const std::pair<int, const char*> entries[] = {{kGetInfoCommand, "&Get Info"},
                                                   {kViewImagesCommand, "&View Images"},
                                                   {kCopyCommand, "&Copy Info"},
                                                   {kFindSimilarCommand, "&Find Similar"},
                                                   {kFindSimilarAsGraphCommand, "Find Similar as &Graph"},
                                                   {0, nullptr},
                                                   {kCloseDataSetCommand, "C&lose"}};
    for (auto [command, text] : entries) {
        if (!text) {
            menu.AppendSeparator();
            continue;
        }
        // wx takes no item id above 0x7FFF, where the commands lie.
        const int item = menu.Append(wxID_ANY, text)->GetId();
        // Each wx id is paired with its command, because the menu hands back the wx id and not the
        // command.
        itemCommands.emplace_back(item, command);
        // The Find Similar items follow HasSelectedDataInfo, and View Images needs a scene with a
        // section image; the other items stay enabled.
        if (command == kFindSimilarCommand || command == kFindSimilarAsGraphCommand)
            menu.Enable(item, HasSelectedDataInfo());
        else if (command == kViewImagesCommand)
            menu.Enable(item, scene && scene->HasSectionImage());
    }
    const int chosen = ChooseDataListMenuItem(host.GetPanelParent(), menu);
    // An id that matches no entry runs nothing.
    const auto picked = std::find_if(itemCommands.begin(), itemCommands.end(),
                                     [chosen](const std::pair<int, int>& entry) { return entry.first == chosen; });
    if (picked == itemCommands.end())
        return;
    // A right click selects the row without giving the list the keyboard,
    // and Edit/Copy goes by the keyboard: the menu's Copy is the list's.
    if (picked->second == kCopyCommand) {
        CopyInfo();
        return;
    }
    host.RunCommand(picked->second);
}

void DataListPanel::CopyInfo()
{
    const std::string text = GetCopyText();
    // An empty text, which happens only without a model, leaves the clipboard as it was. With a
    // model it always holds at least the header.
    if (!text.empty())
        GetClipboard().PutText(text);
}

void DataListPanel::OnCloseDataSets()
{
    BrainExpressionModel* model = host.GetModel();
    const std::vector<int> rows = GetSelectedRows();
    if (!model || rows.empty())
        return;
    // Highest first, so that the indices still to go stay valid.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        if (*row < model->GetGeneCount())
            model->RemoveGene(*row);
    if (list)
        SelectItem(GetRowToSelectAfterClosing(rows, list->GetRows().GetRowCount()));
}

void DataListPanel::OnGetInfo()
{
    const BrainExpressionModel* model = host.GetModel();
    if (!model)
        return;
    // Null data sets are left out; GetWebLinks fills `links` for the rest.
    std::vector<GeneExpression*> dataSets;
    for (int row : GetSelectedRows())
        if (GeneExpression* dataSet = model->GetGene(row))
            dataSets.push_back(dataSet);
    std::vector<std::string> links;
    model->GetWebLinks(dataSets, &links);
    // One opener serves the panel for its whole life. A second Get Info while pages are still
    // waiting adds its pages behind them instead of opening them at once.
    if (!infoPages)
        infoPages = std::make_shared<PacedPageOpener>(kInfoPagePause);
    infoPages->Open(links);
}

void DataListPanel::OnViewImages()
{
    BrainSceneRenderer* scene = host.GetSceneRenderer();
    // The same checks as the enabling of the menu item, made again because the command can also
    // come from the menu bar.
    if (host.GetModel() && !GetSelectedRows().empty() && scene && scene->HasSectionImage())
        scene->ViewImages();
}

void DataListPanel::OnFindSimilarDataSet(bool asGraph)
{
    const BrainExpressionModel* model = host.GetModel();
    const std::vector<int> rows = GetSelectedRows();
    const GeneExpression* dataSet = model && !rows.empty() ? model->GetGene(rows.front()) : nullptr;
    if (!dataSet)
        return;
    const Atlas& atlas = *model->GetAtlas();
    switch (FindSimilarRouteOf(atlas, dataSet)) {
    case FindSimilarRoute::CorrelationPage: {
        // The atlas's URL pattern takes the data set's id. An empty result, from a pattern that
        // cannot be used, opens nothing.
        const std::string url = FormatCorrelationSearchUrl(OwnCorrelationSearchUrl(atlas), dataSet->GetId());
        if (!url.empty())
            OpenUrlInBrowser(url.c_str());
        break;
    }
    case FindSimilarRoute::CorrelationSearch:
        // Without a search controller the command does nothing.
        if (SearchController* searches = host.GetSearchController()) {
            if (asGraph)
                searches->FindSimilarAsGraph(dataSet->symbol.c_str(), dataSet->project.c_str(), dataSet->GetId());
            else
                searches->FindSimilar(dataSet->symbol.c_str(), dataSet->project.c_str(), dataSet->GetId());
        }
        break;
    case FindSimilarRoute::MissingSeriesMessage:
        ShowErrorMessage("Not enough information to find similar data sets. The image series ID is missing.");
        break;
    }
}
