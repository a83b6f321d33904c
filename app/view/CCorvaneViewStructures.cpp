/*
 * Builds and drives the alphabetical and hierarchical structure trees of the side panel. Each tree
 * gets the one StructureTreeHandler, which forwards row-check queries and icon clicks back to the
 * view. Icon clicks and the space key are judged by the list rules, and the resulting toggles are
 * posted to the tree to run later. When they run, they compute a new atlas structure set or
 * expression filter and store it in the model. Selecting a row makes its structure the model's
 * highlight. The context menu maps its own item ids to command ids and runs the chosen command
 * through the main frame's command route.
 */
#include "app/view/CCorvaneView.h"

#include "app/frame/CMainFrame.h"
#include "app/lists/OntologyViewHeaderControl.h"
#include "app/lists/StructureListRules.h"
#include "app/lists/StructureTreeCtrl.h"
#include "app/lists/StructureTreeListener.h"
#include "app/widgets/GuardedHandler.h"
#include "atlas/Atlas.h"
#include "atlas/BrainOntology.h"
#include "data/BrainExpressionModel.h"

#include <wx/menu.h>
#include <wx/textctrl.h>

namespace {

// These are the command ids the context menu hands to the main frame. structureMenuCommands pairs
// each one with the id of the menu item that stands for it.
constexpr int kFindGenesCommand = 32809;
constexpr int kFindEfferentProjectionsCommand = 32908;
constexpr int kFindAfferentProjectionsCommand = 32909;

}

class CCorvaneView::StructureTreeHandler : public StructureTreeListener
{
public:
    explicit StructureTreeHandler(CCorvaneView* view) : view(view) {}

    StructureRowChecks GetRowChecks(const BrainStructure& structure) const override
    {
        return view->GetStructureRowChecks(structure);
    }

    void StructureIconClicked(StructureTreeCtrl& tree, const BrainStructure* structure, StructureIconColumn column,
                              bool ctrl) override
    {
        view->OnStructureIconClicked(tree, structure, column, ctrl);
    }

private:
    // Not owned: the view creates this handler with itself and keeps it in structureTreeHandler.
    CCorvaneView* view;
};

void CCorvaneView::FillStructureTree(StructureTreeCtrl* tree, bool alphabetical)
{
    BrainExpressionModel* model = GetModel();
    if (!tree || !model)
        return;
    Atlas* atlas = model->GetAtlas();
    const BrainOntology& ontology = *atlas->GetOntology();
    if (alphabetical) {
        // The alphabetical list is the whole ontology filtered by the find field's text, read as
        // UTF-8. Without the field the text is empty. It is shown with expand level 0.
        const std::string findText = findField ? findField->GetValue().utf8_string() : std::string();
        tree->ShowStructures(FilterStructuresByName(ontology, findText), 0);
        return;
    }
    // The record at file position 1 leads; a one-record ontology has it once.
    std::vector<const BrainStructure*> roots = {ontology.GetStructureByIndex(1)};
    if (ontology.GetStructureByIndex(0) != roots.front())
        roots.push_back(ontology.GetStructureByIndex(0));
    // The hierarchical tree opens to the atlas's default display level, passed through
    // StructureExpandLevel together with the atlas id.
    tree->ShowStructures(roots, StructureExpandLevel(atlas->GetDefaultOntologyDisplayLevel(), atlas->GetId()));
}

StructureTreeCtrl* CCorvaneView::GetActiveStructureTree() const
{
    if (sidePanelMode == kAlphabeticalMode)
        return alphabeticalTree;
    if (sidePanelMode == kHierarchicalMode)
        return hierarchicalTree;
    return nullptr;
}

// Returns true when there is nothing to select: there is no active tree in bookmarks mode, and a
// null structure clears the selection. Otherwise it returns what the tree reports for selecting
// the row.
bool CCorvaneView::FindTreeItem(const BrainStructure* structure)
{
    StructureTreeCtrl* tree = GetActiveStructureTree();
    if (!tree)
        return true;
    if (!structure) {
        tree->UnselectAll();
        return true;
    }
    return tree->SelectStructure(structure);
}

void CCorvaneView::InvalidateTreeIconColumns()
{
    if (StructureTreeCtrl* tree = GetActiveStructureTree())
        tree->RefreshCheckBoxes();
}

std::string CCorvaneView::GetSelectedStructureText() const
{
    const StructureTreeCtrl* tree = GetActiveStructureTree();
    const BrainStructure* structure = tree ? tree->GetSelectedStructure() : nullptr;
    // The text is empty when no structure tree is active or no row is selected.
    return structure ? StructureRowText(structure->name, structure->acronym) : std::string();
}

StructureTreeCtrl* CCorvaneView::CreateStructureTree(int id, bool hierarchical)
{
    // Both trees share one handler, created with the first tree.
    if (!structureTreeHandler)
        structureTreeHandler = std::make_shared<StructureTreeHandler>(this);
    auto* tree = new StructureTreeCtrl(this, id, hierarchical, structureTreeHandler.get(), GetStructureIconColumns());
    tree->Bind(wxEVT_KEY_DOWN, &CCorvaneView::OnStructureKeyDown, this);
    tree->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, &CCorvaneView::OnStructureSelectionChanged, this);
    tree->Bind(wxEVT_DATAVIEW_ITEM_EXPANDING, &CCorvaneView::OnStructureExpanding, this);
    tree->Bind(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, &CCorvaneView::OnStructureContextMenu, this);
    // The tree is filled right away: a hierarchical tree gets the ontology roots, and the other
    // gets the filtered list.
    FillStructureTree(tree, !hierarchical);
    return tree;
}

void CCorvaneView::CreateHeader()
{
    // The header is created once, and later calls keep the first one.
    if (header)
        return;
    header = new OntologyViewHeaderControl(this, kHeaderId);
    // The header takes the hierarchical tree's font when that tree exists, so titles and rows use
    // the same font.
    if (hierarchicalTree)
        header->SetFont(hierarchicalTree->GetFont());
    const StructureIconColumns columns = GetStructureIconColumns();
    const int iconColumnWidth = GetIconColumnWidth(columns);
    header->SetIconColumnWidth(iconColumnWidth);
    header->AppendFixedColumn("Structure", columns.nameColumnWidth, wxALIGN_LEFT);
    // Three icon columns of equal width follow the name column, titled empty, A and D.
    for (const char* title : {"", "A", "D"})
        header->AppendFixedColumn(title, iconColumnWidth, wxALIGN_CENTER);
}

void CCorvaneView::BuildStructureMenu()
{
    // Rebuilding replaces the menu and clears the pairs, so item ids from an earlier menu no
    // longer match anything.
    structureMenu = std::make_unique<wxMenu>();
    structureMenuCommands.clear();
    // Each item gets a fresh id from wxID_ANY, stored beside the command it runs for
    // GetStructureMenuCommand to look up.
    for (auto [command, text] : {std::pair<int, const char*>{kFindGenesCommand, "&Find Genes"},
                                 {kFindEfferentProjectionsCommand, "Find &Efferent Projections"},
                                 {kFindAfferentProjectionsCommand, "Find &Afferent Projections"}})
        structureMenuCommands.emplace_back(structureMenu->Append(wxID_ANY, text)->GetId(), command);
}

void CCorvaneView::OnFindTextChanged()
{
    // Each edit of the find field refills the alphabetical list from scratch.
    RunGuardedHandler([this] { FillStructureTree(alphabeticalTree, true); });
}

StructureIconColumns CCorvaneView::GetStructureIconColumns() const
{
    return StructureIconColumns{nameColumnWidth, iconWidth, iconHeight};
}

StructureRowChecks CCorvaneView::GetStructureRowChecks(const BrainStructure& structure) const
{
    const BrainExpressionModel* model = GetModel();
    if (!model)
        return {};
    StructureRowChecks checks;
    // A check is set when the model's set and the structure's selfMask intersect.
    checks.shownAsMesh = model->GetAtlasStructures().Intersects(structure.selfMask);
    // The mesh switch is usable only when the atlas's display flag is set and the Data View is in
    // front.
    checks.meshSwitchEnabled = StructureDisplayFlag(model->GetAtlas()->GetId()) && dataViewActive;
    checks.dataShownInside = model->GetExpressionFilter().Intersects(structure.selfMask);
    return checks;
}

void CCorvaneView::OnStructureIconClicked(StructureTreeCtrl& tree, const BrainStructure* structure,
                                          StructureIconColumn column, bool ctrl)
{
    RunGuardedHandler([&] {
        const BrainExpressionModel* model = GetModel();
        if (!model)
            return;
        // DecideStructureClick chooses which of the three actions apply from the column, the view,
        // the structure and the atlas flag. The row is selected at once, before any posted toggle
        // runs.
        const StructureClick click = DecideStructureClick(column, dataViewActive, structure,
                                                          StructureDisplayFlag(model->GetAtlas()->GetId()));
        if (click.selectsRow && structure)
            SelectStructureRow(tree, *structure);
        if (click.togglesAtlasStructure)
            PostStructureToggle(tree, *structure, ctrl, &CCorvaneView::ToggleStructureVisible);
        if (click.togglesExpressionFilter)
            PostStructureToggle(tree, *structure, ctrl, &CCorvaneView::ToggleStructureFilter);
    });
}

// The toggles run after the click or key, which the list is still handling;
// posted to the list, they go with it when it is destroyed first.
void CCorvaneView::PostStructureToggle(StructureTreeCtrl& tree, const BrainStructure& structure, bool ctrl,
                                       StructureToggleHandler toggle)
{
    // The lambda captures pointers and the member function pointer by value, because it runs after
    // this call and the click handler have returned.
    StructureTreeCtrl* target = &tree;
    const BrainStructure* toggled = &structure;
    tree.CallAfter([this, target, toggled, ctrl, toggle] {
        RunGuardedHandler([&] { (this->*toggle)(*target, *toggled, ctrl); });
    });
}

void CCorvaneView::ToggleStructureVisible(StructureTreeCtrl& tree, const BrainStructure& structure, bool ctrl)
{
    BrainExpressionModel* model = GetModel();
    if (!model)
        return;
    // The new set comes from the current one, the tree's shape, the ctrl key and whether the atlas
    // is a microarray atlas. The model is written only when the rules report a change.
    const StructureToggle toggle = ToggleAtlasStructure(model->GetAtlasStructures(), structure,
                                                        tree.IsHierarchical(), ctrl,
                                                        IsMicroarrayAtlas(model->GetAtlas()->GetId()));
    if (toggle.selectsRow)
        SelectStructureRow(tree, structure);
    if (toggle.changesModel)
        model->SetAtlasStructures(toggle.set, true);
}

void CCorvaneView::ToggleStructureFilter(StructureTreeCtrl& tree, const BrainStructure& structure, bool ctrl)
{
    BrainExpressionModel* model = GetModel();
    if (!model)
        return;
    // This works like the mesh toggle but acts on the expression filter, with no atlas test.
    const StructureToggle toggle =
        ToggleExpressionFilter(model->GetExpressionFilter(), structure, tree.IsHierarchical(), ctrl);
    if (toggle.selectsRow)
        SelectStructureRow(tree, structure);
    if (toggle.changesModel)
        model->SetExpressionFilter(toggle.set, true);
}

// A selection made by the program raises no selection event, so the model
// is told here as it is for the user's own.
void CCorvaneView::SelectStructureRow(StructureTreeCtrl& tree, const BrainStructure& structure)
{
    // If the tree cannot select the row, the model's highlight is left as it is.
    if (!tree.SelectStructure(&structure))
        return;
    BrainExpressionModel* model = GetModel();
    if (model && model->GetHighlightedStructure() != &structure)
        model->SetHighlightedStructure(&structure, true);
}

void CCorvaneView::OnStructureKeyDown(wxKeyEvent& event)
{
    auto* tree = dynamic_cast<StructureTreeCtrl*>(event.GetEventObject());
    // Skip comes first, so the tree still handles every key itself. This handler only adds to
    // that.
    event.Skip();
    if (!tree)
        return;
    // Typed keys search the list's names only while the scene is in front.
    tree->SetIncrementalSearch(dataViewActive);
    const BrainStructure* selected = tree->GetSelectedStructure();
    // In the Data View, space toggles the selected structure's mesh as a click in that column
    // would, and ctrl is passed on.
    if (dataViewActive && event.GetKeyCode() == WXK_SPACE && selected)
        PostStructureToggle(*tree, *selected, event.ControlDown(), &CCorvaneView::ToggleStructureVisible);
}

void CCorvaneView::OnStructureSelectionChanged(wxDataViewEvent& event)
{
    RunGuardedHandler([&] {
        const auto* tree = dynamic_cast<StructureTreeCtrl*>(event.GetEventObject());
        // Without a structure for the item, or without a model, the highlight stays as it is.
        const BrainStructure* structure = tree ? tree->StructureOf(event.GetItem()) : nullptr;
        BrainExpressionModel* model = GetModel();
        if (structure && model)
            model->SetHighlightedStructure(structure, true);
    });
}

void CCorvaneView::OnStructureExpanding(wxDataViewEvent& event)
{
    // The active tree is the one redrawn, and Skip lets the expansion go ahead.
    if (StructureTreeCtrl* tree = GetActiveStructureTree())
        tree->Refresh();
    event.Skip();
}

void CCorvaneView::OnStructureContextMenu(wxDataViewEvent& event)
{
    if (!event.GetItem().IsOk() || !structureMenu)
        return;
    const BrainExpressionModel* model = GetModel();
    const BrainStructure* highlighted = model ? model->GetHighlightedStructure() : nullptr;
    // A highlighted structure with annotation id 0 gets no menu.
    if (!highlighted || highlighted->annotationId == 0)
        return;
    RunGuardedHandler([this] {
        EnableStructureMenu();
        // The popup blocks until it closes. Dismissing it gives an id that matches no pair, so the
        // command is 0 and nothing runs.
        const int command = GetStructureMenuCommand(GetPopupMenuSelectionFromUser(*structureMenu));
        CMainFrame* frame = GetMainFrame();
        if (command && frame)
            frame->GetCommandRoute().Run(command);
    });
}

void CCorvaneView::EnableStructureMenu()
{
    const StructureMenuState state = GetStructureMenuState(*GetModel()->GetAtlas());
    // Find Genes follows the findGenes flag, and both projection items share findProjections.
    for (auto [item, command] : structureMenuCommands)
        structureMenu->Enable(item, command == kFindGenesCommand ? state.findGenes : state.findProjections);
}

int CCorvaneView::GetStructureMenuCommand(int item) const
{
    // A linear search over the stored pairs, where an unknown item gives 0.
    for (auto [menuItem, command] : structureMenuCommands)
        if (menuItem == item)
            return command;
    return 0;
}
