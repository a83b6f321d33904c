/*
 * Connects the view to its data list control: builds the list, caches the selected rows, turns
 * selection changes and icon clicks into model changes, and carries out the data list's commands.
 * dataListSelection holds the sorted selected row indices as of the last change;
 * selectingDataListItem is raised with ScopedFlag while the view itself changes the rows or
 * selection, so OnDataListSelectionChanged then only refreshes the cache and leaves the model's
 * current data set alone. The model reports rows coming and going through OnDataSetAdded and
 * OnDataSetRemoving. The find-similar commands go to a correlation web page, a document search or
 * an error message, as chosen by ChooseFindSimilarRoute.
 */
#include "app/view/CCorvaneView.h"

#include "app/document/CCorvaneDoc.h"
#include "app/document/FindSimilarRoute.h"
#include "app/docview/CommandState.h"
#include "app/frame/CMainFrame.h"
#include "app/lists/DataListCtrl.h"
#include "app/lists/DataListDialogs.h"
#include "app/lists/DataListListener.h"
#include "app/lists/DataListSelection.h"
#include "app/lists/DataListTexts.h"
#include "app/view/PacedPageOpener.h"
#include "app/widgets/GuardedHandler.h"
#include "app/widgets/ScopedFlag.h"
#include "atlas/Atlas.h"
#include "core/Browser.h"
#include "core/UserMessages.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "platform/Clipboard.h"
#include "scene/renderer/BrainSceneRenderer.h"

#include <wx/menu.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

namespace {

constexpr int kCloseDataSetCommand = 32815;
constexpr int kGetInfoCommand = 32795;
constexpr int kViewImagesCommand = 32866;
constexpr int kFindSimilarCommand = 32838;
constexpr int kFindSimilarAsGraphCommand = 32839;
// kCopyCommand has the same value as Edit/Copy's ID; kInfoPagePause is handed to PacedPageOpener
// for Get Info.
constexpr int kCopyCommand = 57634;
constexpr std::chrono::milliseconds kInfoPagePause(500);

// The correlation search of the atlas's own URL set; empty without one.
std::string OwnCorrelationSearchUrl(const Atlas& atlas)
{
    // Any std::exception from the lookup yields an empty string, which FindSimilarRouteOf reads as
    // the atlas having no URL of its own.
    try {
        return atlas.GetCorrelationSearchUrl(atlas.GetProject().c_str());
    } catch (const std::exception&) {
        return {};
    }
}

FindSimilarRoute FindSimilarRouteOf(const Atlas& atlas, const GeneExpression* dataSet)
{
    // The URL lookup runs on each call, and HasSelectedDataInfo makes that call for every update
    // of the find-similar items.
    return ChooseFindSimilarRoute(atlas.IsMouseAtlas(), !OwnCorrelationSearchUrl(atlas).empty(),
                                  IsCorrelationSearchAvailable(dataSet));
}

}

// Clicks on a row's icons are acted on after the press: the list selects
// the row first, and a colour dialog must not open inside the toolkit's
// press handling. A view that goes first takes its queued calls with it.
class CCorvaneView::DataListHandler : public DataListListener
{
public:
    explicit DataListHandler(CCorvaneView& view) : view(view) {}

    void DataListIconPressed(int row, DataListIcon icon) override
    {
        // The view pointer, row and icon are copied into the queued call, so it does not touch the
        // listener when it runs; RunGuardedHandler wraps the handler itself.
        CCorvaneView* target = &view;
        view.CallAfter([target, row, icon] { RunGuardedHandler([&] { target->OnDataListIconPressed(row, icon); }); });
    }

private:
    CCorvaneView& view;
};

DataListCtrl* CCorvaneView::MakeDataList(int columnWidth)
{
    // One handler is created on the first build and reused when the list is rebuilt; the view's
    // shared_ptr keeps it alive while the list holds only the raw pointer.
    if (!dataListHandler)
        dataListHandler = std::make_shared<DataListHandler>(*this);
    // The list receives a getter rather than a model, so it always reads whatever model the view
    // shows at that moment.
    auto* list = new DataListCtrl(
        this, kDataListId, columnWidth, DataListIconSize{iconWidth, iconHeight},
        [this]() -> const BrainExpressionModel* { return GetModel(); }, dataListHandler.get());
    list->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED,
               [this](wxDataViewEvent&) { RunGuardedHandler([this] { OnDataListSelectionChanged(); }); });
    list->Bind(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, [this](wxDataViewEvent& event) {
        // A context menu opens only over a real row, not over empty space in the list.
        if (event.GetItem().IsOk())
            RunGuardedHandler([this] { OnDataListContextMenu(); });
    });
    // A new list starts with nothing selected, so the cache is cleared to match.
    dataListSelection.clear();
    return list;
}

DataListCtrl* CCorvaneView::GetDataListCtrl() const
{
    // The cast relies on dataList always holding a DataListCtrl.
    return static_cast<DataListCtrl*>(dataList);
}

void CCorvaneView::SelectDataListItem(int index)
{
    DataListCtrl* list = GetDataListCtrl();
    // A negative or past-the-end index, or a missing list, changes nothing.
    if (!list || index < 0 || index >= list->GetRows().GetRowCount())
        return;
    {
        // The flag keeps the events raised by UnselectAll and Select from reaching the model; the
        // cache is still refreshed before the flag drops.
        ScopedFlag guard(selectingDataListItem);
        const wxDataViewItem item = list->GetRowItem(index);
        list->UnselectAll();
        list->Select(item);
        list->EnsureVisible(item);
        dataListSelection = GetSelectedDataListRows();
    }
    // The model's current data set is set once, after the flag scope has ended.
    if (BrainExpressionModel* model = GetModel())
        model->SetCurrentGene(model->GetGene(index), true);
}

void CCorvaneView::SetDataSetColor(int index)
{
    BrainExpressionModel* model = GetModel();
    const GeneExpression* dataSet = model ? model->GetGene(index) : nullptr;
    if (!dataSet)
        return;
    wxColour chosen;
    // The dialog opens on the data set's present marker colour; a cancelled dialog changes
    // nothing.
    if (!ChooseDataSetColor(*this, GetDataSetMarkerColour(dataSet->color), chosen))
        return;
    // Downloads may have added or closed data sets while the dialog was up:
    // the colour goes to the data set it was chosen for, wherever it is now.
    model = GetModel();
    // The data set is found again by pointer, since its index may have moved while the dialog was
    // open; if it was closed, now stays -1 and the colour is dropped.
    int now = -1;
    for (int each = 0; model && each < model->GetGeneCount(); ++each)
        if (model->GetGene(each) == dataSet)
            now = each;
    if (now < 0)
        return;
    // Channels of 0 to 255 are scaled to 0 to 1: red 128 becomes about 0.502.
    model->SetGeneColor(now, chosen.Red() / 255.0f, chosen.Green() / 255.0f, chosen.Blue() / 255.0f);
}

bool CCorvaneView::HasSelectedDataInfo() const
{
    const BrainExpressionModel* model = GetModel();
    const std::vector<int> rows = GetSelectedDataListRows();
    // Only the first selected row counts, and it is the lowest because the rows come back sorted.
    const GeneExpression* dataSet = model && !rows.empty() ? model->GetGene(rows.front()) : nullptr;
    return dataSet && FindSimilarRouteOf(*model->GetAtlas(), dataSet) != FindSimilarRoute::MissingSeriesMessage;
}

std::vector<int> CCorvaneView::GetSelectedDataListRows() const
{
    std::vector<int> rows;
    DataListCtrl* list = GetDataListCtrl();
    if (!list)
        return rows;
    wxDataViewItemArray items;
    list->GetSelections(items);
    for (const wxDataViewItem& item : items)
        rows.push_back(static_cast<int>(list->GetRows().GetRow(item)));
    // Ascending order lets callers take front() as the lowest row and lets OnCloseDataSets walk
    // the rows backwards.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::string CCorvaneView::GetDataListCopyText() const
{
    const BrainExpressionModel* model = GetModel();
    if (!model)
        return {};
    std::vector<DataListCopyRow> rows;
    for (int row : GetSelectedDataListRows())
        if (const GeneExpression* dataSet = model->GetGene(row))
            rows.push_back({dataSet->symbol, dataSet->name, dataSet->GetId()});
    // One entry per selected row that still maps to a data set, labelled by the atlas's kind of
    // data set.
    return FormatDataListCopyText(model->GetAtlas()->GetDataSetKindLabel(), rows);
}

void CCorvaneView::SelectAllDataListRows()
{
    DataListCtrl* list = GetDataListCtrl();
    if (!list)
        return;
    list->SelectAll();
    // The handler is called directly so the cache and the current data set follow the new
    // selection.
    OnDataListSelectionChanged();
}

// Rows that come or go move the selected rows without the user choosing
// other data sets.
void CCorvaneView::ChangeDataListRows(const std::function<void(DataListModel&)>& change)
{
    DataListCtrl* list = GetDataListCtrl();
    if (!list)
        return;
    // The flag covers both the row change and the cache refresh, so the selection events they
    // cause do not switch the current data set.
    ScopedFlag guard(selectingDataListItem);
    change(list->GetRows());
    dataListSelection = GetSelectedDataListRows();
}

void CCorvaneView::OnDataSetAdded(int index)
{
    ChangeDataListRows([index](DataListModel& rows) { rows.InsertRow(index); });
    // The new row is inserted first and then selected, which also makes it the model's current
    // data set.
    SelectDataListItem(index);
}

// The model takes care of its current data set itself.
void CCorvaneView::OnDataSetRemoving(int index)
{
    ChangeDataListRows([index](DataListModel& rows) { rows.DeleteRow(index); });
}

void CCorvaneView::RefreshDataList()
{
    if (dataList)
        dataList->Refresh();
}

void CCorvaneView::OnDataListSelectionChanged()
{
    // std::exchange stores the new selection and returns the old one in one step; the cache is
    // refreshed even while the flag is raised, so it never lags behind the list.
    const std::vector<int> before = std::exchange(dataListSelection, GetSelectedDataListRows());
    if (selectingDataListItem)
        return;
    // GetCurrentRowAfterSelection compares the old and new row sets to decide whether the current
    // data set moves, and to which row.
    const CurrentRowChange change = GetCurrentRowAfterSelection(before, dataListSelection);
    BrainExpressionModel* model = GetModel();
    if (change.changes && model)
        model->SetCurrentGene(model->GetGene(change.row), true);
}

void CCorvaneView::OnDataListIconPressed(int row, DataListIcon icon)
{
    BrainExpressionModel* model = GetModel();
    const GeneExpression* dataSet = model ? model->GetGene(row) : nullptr;
    // The microarray probes of the human atlas have neither box nor marker.
    if (!dataSet || model->GetAtlas()->IsHumanAtlas())
        return;
    // The check box toggles the data set's visibility and the marker opens the colour dialog; any
    // other icon is ignored.
    if (icon == DataListIcon::kCheckBox)
        model->SetGeneVisible(row, !dataSet->visible);
    else if (icon == DataListIcon::kMarker)
        SetDataSetColor(row);
}

void CCorvaneView::OnDataListContextMenu()
{
    wxMenu menu;
    std::vector<std::pair<int, int>> itemCommands;
    // An entry with a null text marks a separator.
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
        // Menu item IDs are mapped back to the commands they stand for when the choice comes back.
        itemCommands.emplace_back(item, command);
        // Only the find-similar and View Images items are greyed when unavailable; the other items
        // stay enabled.
        if (command == kFindSimilarCommand || command == kFindSimilarAsGraphCommand)
            menu.Enable(item, HasSelectedDataInfo());
        else if (command == kViewImagesCommand)
            menu.Enable(item, sceneRenderer && sceneRenderer->HasSectionImage());
    }
    const int chosen = ChooseDataListMenuItem(*this, menu);
    const auto picked = std::find_if(itemCommands.begin(), itemCommands.end(),
                                     [chosen](const std::pair<int, int>& entry) { return entry.first == chosen; });
    // A dismissed menu, or an ID that matches no item, does nothing.
    if (picked == itemCommands.end())
        return;
    // A right click selects the row without giving the list the keyboard,
    // and Edit/Copy goes by the keyboard: the menu's Copy is the list's.
    if (picked->second == kCopyCommand) {
        CopyDataListInfo();
        return;
    }
    // Every other choice runs through the main frame's command route.
    if (CMainFrame* frame = GetMainFrame())
        frame->GetCommandRoute().Run(picked->second);
}

void CCorvaneView::CopyDataListInfo()
{
    const std::string text = GetDataListCopyText();
    if (!text.empty())
        GetClipboard().PutText(text);
}

void CCorvaneView::OnCloseDataSets()
{
    BrainExpressionModel* model = GetModel();
    const std::vector<int> rows = GetSelectedDataListRows();
    if (!model || rows.empty())
        return;
    // Highest first, so that the indices still to go stay valid.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        if (*row < model->GetGeneCount())
            model->RemoveGene(*row);
    if (DataListCtrl* list = GetDataListCtrl())
        SelectDataListItem(GetRowToSelectAfterClosing(rows, list->GetRows().GetRowCount()));
}

void CCorvaneView::OnGetInfo()
{
    const BrainExpressionModel* model = GetModel();
    if (!model)
        return;
    std::vector<GeneExpression*> dataSets;
    for (int row : GetSelectedDataListRows())
        if (GeneExpression* dataSet = model->GetGene(row))
            dataSets.push_back(dataSet);
    std::vector<std::string> links;
    model->GetWebLinks(dataSets, &links);
    // The opener is made on first use and kept, so later Get Info calls go through the same
    // opener.
    if (!infoPages)
        infoPages = std::make_shared<PacedPageOpener>(kInfoPagePause);
    infoPages->Open(links);
}

void CCorvaneView::OnViewImages()
{
    // Needs the same section image as the updater, and in addition a model and at least one
    // selected row.
    if (GetModel() && !GetSelectedDataListRows().empty() && sceneRenderer && sceneRenderer->HasSectionImage())
        sceneRenderer->ViewImages();
}

void CCorvaneView::OnFindSimilarDataSet(bool asGraph)
{
    const BrainExpressionModel* model = GetModel();
    const std::vector<int> rows = GetSelectedDataListRows();
    const GeneExpression* dataSet = model && !rows.empty() ? model->GetGene(rows.front()) : nullptr;
    if (!dataSet)
        return;
    const Atlas& atlas = *model->GetAtlas();
    // The route is chosen from the lowest selected row only.
    switch (FindSimilarRouteOf(atlas, dataSet)) {
    case FindSimilarRoute::CorrelationPage: {
        // The atlas's own search URL is filled with the data set's ID; an empty result opens
        // nothing.
        const std::string url = FormatCorrelationSearchUrl(OwnCorrelationSearchUrl(atlas), dataSet->GetId());
        if (!url.empty())
            OpenUrlInBrowser(url.c_str());
        break;
    }
    case FindSimilarRoute::CorrelationSearch:
        // Without a document the search is silently skipped.
        if (SearchController* searches = GetCorvaneDocument()) {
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

// Binds the data list commands to the view's own handlers; the two shared updaters cover Close and
// Get Info, and the two Find Similar variants.
void CCorvaneView::AddDataListCommandHandlers()
{
    auto whileRowsSelected = [this](int, CommandState& state) { state.Enable(!GetSelectedDataListRows().empty()); };
    OnCommand(kCloseDataSetCommand, [this](int) { OnCloseDataSets(); });
    OnUpdateCommand(kCloseDataSetCommand, whileRowsSelected);
    OnCommand(kGetInfoCommand, [this](int) { OnGetInfo(); });
    OnUpdateCommand(kGetInfoCommand, whileRowsSelected);
    OnCommand(kViewImagesCommand, [this](int) { OnViewImages(); });
    OnUpdateCommand(kViewImagesCommand,
                    [this](int, CommandState& state) { state.Enable(sceneRenderer && sceneRenderer->HasSectionImage()); });
    auto whileSimilarCanBeFound = [this](int, CommandState& state) { state.Enable(HasSelectedDataInfo()); };
    OnCommand(kFindSimilarCommand, [this](int) { OnFindSimilarDataSet(false); });
    OnUpdateCommand(kFindSimilarCommand, whileSimilarCanBeFound);
    OnCommand(kFindSimilarAsGraphCommand, [this](int) { OnFindSimilarDataSet(true); });
    OnUpdateCommand(kFindSimilarAsGraphCommand, whileSimilarCanBeFound);
}
