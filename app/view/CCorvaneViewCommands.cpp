/*
 * Registers the view's command handlers with their enable and check updaters, and carries out the
 * view-level commands they dispatch to. Each command ID is usually bound twice: OnCommand runs the
 * action, and OnUpdateCommand fills a CommandState from the current model, the renderer and view
 * flags such as dataViewActive and sidePanelMode. Edit commands are routed by keyboard focus:
 * EditContextOf takes a snapshot of which of the find field, structure list or data list holds the
 * focus and what each has selected, and both the updaters and the OnEdit handlers branch on that
 * snapshot. Decisions on enabling and targets are left to rule functions such as IsCopyEnabled and
 * ChooseCenterTarget, which are fed plain booleans computed here.
 */
#include "app/view/CCorvaneView.h"

#include "app/bookmarks/BookmarksPanel.h"
#include "app/datalist/DataListCommands.h"
#include "app/datalist/DataListCtrl.h"
#include "app/datalist/DataListPanel.h"
#include "app/docview/CommandState.h"
#include "app/glwindow/CGLView.h"
#include "app/structures/StructureListsPanel.h"
#include "app/structures/StructureTreeCtrl.h"
#include "app/view/DocumentTabs.h"
#include "app/view/ViewCommandRules.h"
#include "atlas/Atlas.h"
#include "data/BrainExpressionModel.h"
#include "data/Expressor.h"
#include "data/GeneExpression.h"
#include "platform/Clipboard.h"
#include "scene/renderer/BrainSceneRenderer.h"

#include <wx/dataview.h>
#include <wx/textctrl.h>

#include <optional>
#include <string>

namespace {

// Command IDs as they arrive at the handlers; every ID from kFirstSectionCommand up to
// kLastSectionCommand inclusive is handled as one range.
constexpr int kViewResetCommand = 32779;
constexpr int kViewImageControlsCommand = 32775;
constexpr int kViewExpandedCommand = 32805;
constexpr int kViewFullScreenCommand = 32850;
constexpr int kEscapeCommand = 32871;
constexpr int kNewTabCommand = 32811;
constexpr int kCloseTabCommand = 32812;
constexpr int kNextTabCommand = 32813;
constexpr int kPreviousTabCommand = 32814;
constexpr int kNewBookmarkCommand = 32819;
constexpr int kNewGroupCommand = 32820;
constexpr int kMarkForSnapbackCommand = 32822;
constexpr int kGoBackCommand = 32823;
constexpr int kSaveDataSetCommand = 32808;
constexpr int kEditCopyCommand = 57634;
constexpr int kEditCutCommand = 57635;
constexpr int kEditPasteCommand = 57637;
constexpr int kEditSelectAllCommand = 57642;
constexpr int kCopyImageCommand = 32806;
constexpr int kFirstSectionCommand = 32802;
constexpr int kLastSectionCommand = 32804;
constexpr int kShowAnnotationCommand = 32857;
constexpr int kFullResolutionImageCommand = 32788;
constexpr int kShowAllViewsCommand = 32844;
constexpr int kCenterOnSelectionCommand = 32825;

// The atlas image mode that the full-resolution image replaces.
constexpr int kAtlasImageModeReplacedByFullImage = 2;

// Counts the focus as the control's when it is the control itself or any window nested inside it,
// so a focused child editor still belongs to its control; a null control or null focus gives
// false.
bool HasFocus(const wxWindow* control, const wxWindow* focus)
{
    return control && focus && (focus == control || control->IsDescendant(const_cast<wxWindow*>(focus)));
}

// GetSelection reports a from/to range, and equal ends mean only a caret: from=3,to=3 gives false,
// from=3,to=7 gives true.
bool FindFieldHasSelection(const wxTextCtrl& field)
{
    long from = 0;
    long to = 0;
    field.GetSelection(&from, &to);
    return from != to;
}

// The clipboard is asked only for Paste: the desktop's answer takes a round
// trip to the server.
EditContext EditContextOf(const CCorvaneView& view, bool askClipboard = false)
{
    // The focus is tested in a fixed order of find field, structure list, then data list, and the
    // first match wins; with no match, context.focus keeps the default EditContext gives it.
    const wxWindow* focus = wxWindow::FindFocus();
    const wxTextCtrl* findField = view.GetStructureLists().GetFindField();
    const StructureTreeCtrl* structureList = view.GetStructureLists().GetActiveStructureTree();
    const BrainExpressionModel* model = view.GetModel();
    EditContext context;
    // These two flags are filled whatever holds the focus, so the rules can use them even when no
    // list is focused; without a model dataListHasRows is false.
    context.hasActiveStructureList = structureList != nullptr;
    context.dataListHasRows = model && model->GetGeneCount() > 0;
    if (HasFocus(findField, focus)) {
        context.focus = EditFocus::FindField;
        // Selection flags are filled only for the focused control; the others keep their defaults.
        context.findFieldHasSelection = FindFieldHasSelection(*findField);
    } else if (HasFocus(structureList, focus)) {
        context.focus = EditFocus::StructureList;
        context.structureSelected = structureList->GetSelectedStructure() != nullptr;
    } else if (HasFocus(view.GetDataListPanel().GetList(), focus)) {
        context.focus = EditFocus::DataList;
        context.dataRowsSelected = !view.GetDataListPanel().GetSelectedRows().empty();
    }
    // The && order keeps the clipboard query last, so it is made only when askClipboard is set and
    // the find field has the focus.
    context.clipboardHasText = askClipboard && context.focus == EditFocus::FindField && GetClipboard().HasText();
    return context;
}

// An empty optional leaves the CommandState as it already was, so a rule can decline to decide for
// an item.
void ApplyEnabled(std::optional<bool> enabled, CommandState& state)
{
    if (enabled)
        state.Enable(*enabled);
}

// Empty text is skipped, so copying an empty selection leaves the clipboard's earlier content in
// place.
void PutTextOnClipboard(const std::string& text)
{
    if (!text.empty())
        GetClipboard().PutText(text);
}

}

// Binds the tab, view-mode and reset commands here, then registers the data list, bookmark and
// view groups in that order.
void CCorvaneView::AddCommandHandlers()
{
    OnCommand(kViewExpandedCommand, [this](int) { OnViewExpanded(); });
    OnUpdateCommand(kViewExpandedCommand, [this](int, CommandState& state) {
        state.Enable(true);
        // Always enabled; the check mark mirrors expandedView.
        state.SetCheck(expandedView);
    });
    OnCommand(kViewImageControlsCommand, [this](int) { OnViewImageControls(); });
    OnUpdateCommand(kViewImageControlsCommand, [this](int, CommandState& state) {
        const BrainExpressionModel* shown = GetModel();
        // False when there is no model or no atlas, so the rule sees the item as having no image
        // controls.
        const bool hasImageControls = shown && shown->GetAtlas() && shown->GetAtlas()->HasImageControls();
        const MenuItemState item =
            ImageControlsItemState(hasImageControls, dataViewActive, imageControlsShown, imageControlsRemembered);
        state.Enable(item.enabled);
        state.SetCheck(item.checked);
    });
    OnCommand(kEscapeCommand, [this](int) { OnEscape(); });
    OnCommand(kViewFullScreenCommand, [this](int) { OnViewFullScreen(); });
    OnCommand(kNewTabCommand, [this](int) { documentTabs->OnNewTab(); });
    // New Tab follows the tab bar's own limit; Close Tab needs a selected document tab.
    OnUpdateCommand(kNewTabCommand, [this](int, CommandState& state) { state.Enable(documentTabs->CanAddTab()); });
    OnCommand(kCloseTabCommand, [this](int) { documentTabs->OnCloseTab(); });
    OnUpdateCommand(kCloseTabCommand, [this](int, CommandState& state) { state.Enable(IsDocumentTabSelected()); });
    // Next and Previous step the tab cycle by +1 and -1.
    OnCommand(kNextTabCommand, [this](int) { documentTabs->OnCycleTab(1); });
    OnCommand(kPreviousTabCommand, [this](int) { documentTabs->OnCycleTab(-1); });
    OnCommand(kViewResetCommand, [this](int) {
        // Reset does nothing without a model.
        if (BrainExpressionModel* shown = GetModel())
            shown->ResetView();
    });
    AddDataListCommandHandlers();
    AddBookmarkCommandHandlers();
    AddViewCommandHandlers();
}

void CCorvaneView::AddViewCommandHandlers()
{
    // Saving a data set has never been offered.
    OnUpdateCommand(kSaveDataSetCommand, [](int, CommandState& state) { state.Enable(false); });

    OnCommand(kEditCopyCommand, [this](int) { OnEditCopy(); });
    OnCommand(kEditCutCommand, [this](int) { OnEditCut(); });
    OnCommand(kEditPasteCommand, [this](int) { OnEditPaste(); });
    OnCommand(kEditSelectAllCommand, [this](int) { OnEditSelectAll(); });
    OnUpdateCommand(kEditCopyCommand,
                    [this](int, CommandState& state) { ApplyEnabled(IsCopyEnabled(EditContextOf(*this)), state); });
    OnUpdateCommand(kEditCutCommand,
                    [this](int, CommandState& state) { ApplyEnabled(IsCutEnabled(EditContextOf(*this)), state); });
    OnUpdateCommand(kEditPasteCommand, [this](int, CommandState& state) {
        ApplyEnabled(IsPasteEnabled(EditContextOf(*this, true)), state);
    });
    OnUpdateCommand(kEditSelectAllCommand,
                    [this](int, CommandState& state) { state.Enable(IsSelectAllEnabled(EditContextOf(*this))); });

    OnCommand(kCopyImageCommand, [this](int) {
        // Does nothing while there is no GL view.
        if (glView)
            glView->CopyImageToClipboard();
    });

    OnCommandRange(kFirstSectionCommand, kLastSectionCommand,
                   [this](int id) { OnToggleSectionPlane(SectionAxisOfCommand(id)); });
    OnUpdateCommandRange(kFirstSectionCommand, kLastSectionCommand, [this](int id, CommandState& state) {
        const BrainExpressionModel* model = GetModel();
        // Without a model or renderer the state is returned untouched.
        if (!model || !sceneRenderer)
            return;
        // Enabling depends only on dataViewActive; the check shows whether the plane for this ID's
        // axis is visible.
        state.Enable(dataViewActive);
        state.SetCheck(model->IsSectionPlaneVisible(SectionAxisOfCommand(id)));
    });

    OnCommand(kShowAnnotationCommand, [this](int) { OnShowAnnotationOnSections(); });
    OnUpdateCommand(kShowAnnotationCommand, [this](int, CommandState& state) {
        const BrainExpressionModel* model = GetModel();
        // Enabling needs only dataViewActive, so the item can be enabled with no model, and it is
        // then shown unchecked.
        state.Enable(dataViewActive);
        // Checked whenever the annotation alpha is nonzero.
        state.SetCheck(model && model->GetAnnotationAlpha() != 0);
    });

    OnCommand(kFullResolutionImageCommand, [this](int) { OnShowFullResolutionImage(); });
    OnUpdateCommand(kFullResolutionImageCommand, [this](int, CommandState& state) {
        const BrainExpressionModel* model = GetModel();
        // The leading model && guards the dereferences that build the four inputs of
        // IsFullResolutionImageEnabled.
        state.Enable(model && IsFullResolutionImageEnabled(model->GetAtlas() && model->GetAtlas()->HasSectionImages(),
                                                           dataViewActive, model->GetSeedSpace() != nullptr,
                                                           model->GetProbeExpressor() != nullptr));
    });

    OnCommand(kShowAllViewsCommand, [this](int) { OnShowAllViews(); });
    OnUpdateCommand(kShowAllViewsCommand, [this](int, CommandState& state) {
        // Enabled only while some view is hidden, since the command's effect is to show them all.
        state.Enable(dataViewActive && sceneRenderer && GetModel() && !sceneRenderer->AreAllViewsVisible());
    });

    OnCommand(kCenterOnSelectionCommand, [this](int) { OnCenterOnSelection(); });
    OnUpdateCommand(kCenterOnSelectionCommand, [this](int, CommandState& state) {
        const BrainExpressionModel* model = GetModel();
        state.Enable(model &&
                     IsCenterOnSelectionEnabled(
                         dataViewActive, model->GetProbeExpressor() != nullptr,
                         IsStructureShown(model->GetHighlightedStructure(), model->GetAtlasStructures())));
    });
}

void CCorvaneView::AddBookmarkCommandHandlers()
{
    OnCommand(kNewBookmarkCommand, [this](int) { bookmarksPanel->OnNewBookmark(); });
    // New Bookmark and New Group are offered only while the side panel is in bookmarks mode.
    OnUpdateCommand(kNewBookmarkCommand,
                    [this](int, CommandState& state) { state.Enable(sidePanelMode == kBookmarksMode); });
    OnCommand(kNewGroupCommand, [this](int) { bookmarksPanel->OnNewGroup(); });
    OnUpdateCommand(kNewGroupCommand,
                    [this](int, CommandState& state) { state.Enable(sidePanelMode == kBookmarksMode); });
    // Mark for Snapback gets no updater here; Go Back needs a snapback bookmark to exist.
    OnCommand(kMarkForSnapbackCommand, [this](int) { bookmarksPanel->OnMarkForSnapback(); });
    OnCommand(kGoBackCommand, [this](int) { bookmarksPanel->OnGoBack(); });
    OnUpdateCommand(kGoBackCommand,
                    [this](int, CommandState& state) { state.Enable(bookmarksPanel->GetSnapbackBookmark() != nullptr); });
}

void CCorvaneView::AddDataListCommandHandlers()
{
    // One updater shared by Close and Get Info: both need at least one selected row.
    auto whileRowsSelected = [this](int, CommandState& state) { state.Enable(!dataListPanel->GetSelectedRows().empty()); };
    OnCommand(kCloseDataSetCommand, [this](int) { dataListPanel->OnCloseDataSets(); });
    OnUpdateCommand(kCloseDataSetCommand, whileRowsSelected);
    OnCommand(kGetInfoCommand, [this](int) { dataListPanel->OnGetInfo(); });
    OnUpdateCommand(kGetInfoCommand, whileRowsSelected);
    OnCommand(kViewImagesCommand, [this](int) { dataListPanel->OnViewImages(); });
    OnUpdateCommand(kViewImagesCommand,
                    [this](int, CommandState& state) { state.Enable(sceneRenderer && sceneRenderer->HasSectionImage()); });
    // Both Find Similar variants share one updater and differ only in the asGraph flag passed on.
    auto whileSimilarCanBeFound = [this](int, CommandState& state) { state.Enable(dataListPanel->HasSelectedDataInfo()); };
    OnCommand(kFindSimilarCommand, [this](int) { dataListPanel->OnFindSimilarDataSet(false); });
    OnUpdateCommand(kFindSimilarCommand, whileSimilarCanBeFound);
    OnCommand(kFindSimilarAsGraphCommand, [this](int) { dataListPanel->OnFindSimilarDataSet(true); });
    OnUpdateCommand(kFindSimilarAsGraphCommand, whileSimilarCanBeFound);
}

void CCorvaneView::OnToggleSectionPlane(int axis)
{
    if (BrainExpressionModel* model = GetModel())
        model->SetSectionPlaneVisible(axis, !model->IsSectionPlaneVisible(axis), true);
}

void CCorvaneView::OnShowAnnotationOnSections()
{
    if (BrainExpressionModel* model = GetModel())
        model->SetAnnotationAlpha(ToggledAnnotationAlpha(model->GetAnnotationAlpha()), true);
}

void CCorvaneView::OnShowFullResolutionImage()
{
    BrainExpressionModel* model = GetModel();
    if (!model || !sceneRenderer)
        return;
    // When the atlas is in the mode the full image replaces, it is switched to mode 0 before the
    // full image is shown.
    if (model->GetAtlasImageMode() == kAtlasImageModeReplacedByFullImage)
        model->SetAtlasImageMode(0, false);
    sceneRenderer->ShowFullResolutionImage();
}

void CCorvaneView::OnCenterOnSelection()
{
    BrainExpressionModel* model = GetModel();
    if (!model || !sceneRenderer)
        return;
    const Expressor* probe = model->GetProbeExpressor();
    GeneExpression* dataSet = model->GetProbeGene();
    const BrainStructure* highlighted = model->GetHighlightedStructure();
    // The ProbePoint case dereferences both probe and dataSet, so ChooseCenterTarget must return
    // it only when both of its first two flags are true.
    switch (ChooseCenterTarget(probe != nullptr, dataSet != nullptr,
                               IsStructureShown(highlighted, model->GetAtlasStructures()))) {
    case CenterTarget::ProbePoint: {
        const float point[3] = {probe->x, probe->y, probe->z};
        // The probe's coordinates are centred within space 0 of the probe gene's data set.
        sceneRenderer->CenterOnPoint(point, false, dataSet->GetSpace(0));
        break;
    }
    case CenterTarget::Structure:
        // The pointer is cast from const because the renderer's call takes a non-const structure.
        sceneRenderer->CenterOnStructure(const_cast<BrainStructure*>(highlighted), false, nullptr);
        break;
    case CenterTarget::None:
        break;
    }
}

void CCorvaneView::OnShowAllViews()
{
    // Repeats the guards of the updater, without its all-views-visible test.
    if (dataViewActive && sceneRenderer && GetModel())
        sceneRenderer->ShowOnlyView(nullptr);
}

void CCorvaneView::OnEditCopy()
{
    const EditContext context = EditContextOf(*this);
    // The find field copies its selected text, the structure list the text of its selected
    // structure, and the data list does its own copy; with no known focus nothing is copied.
    switch (context.focus) {
    case EditFocus::FindField:
        PutTextOnClipboard(structureLists->GetFindField()->GetStringSelection().utf8_string());
        break;
    case EditFocus::StructureList:
        PutTextOnClipboard(structureLists->GetSelectedStructureText());
        break;
    case EditFocus::DataList:
        dataListPanel->CopyInfo();
        break;
    case EditFocus::Other:
        break;
    }
}

void CCorvaneView::OnEditCut()
{
    // Only the find field supports Cut; the lists have nothing to remove.
    if (EditContextOf(*this).focus != EditFocus::FindField)
        return;
    wxTextCtrl* findField = structureLists->GetFindField();
    long from = 0;
    long to = 0;
    findField->GetSelection(&from, &to);
    // With only a caret there is nothing to cut, and the clipboard is left as it was.
    if (from == to)
        return;
    // The text goes to the clipboard before Remove, because afterwards the selection is gone.
    PutTextOnClipboard(findField->GetStringSelection().utf8_string());
    findField->Remove(from, to);
}

void CCorvaneView::OnEditPaste()
{
    const EditContext context = EditContextOf(*this, true);
    // Pasting needs both the find field's focus and text on the clipboard; the UTF-8 text is
    // inserted at the field's insertion point.
    if (context.focus == EditFocus::FindField && context.clipboardHasText)
        structureLists->GetFindField()->WriteText(wxString::FromUTF8(GetClipboard().GetText()));
}

void CCorvaneView::OnEditSelectAll()
{
    // GTK keeps the caret of a selected field in view itself.
    if (EditContextOf(*this).focus == EditFocus::FindField)
        structureLists->GetFindField()->SelectAll();
    else
        dataListPanel->SelectAllRows();
}
