/*
 * Creates and wires the structure lists of an atlas window: the find field, the two
 * StructureTreeCtrl lists, the header and the context menu, all under the host's panel parent. It
 * fills the lists from the host's model and answers the lists' questions about check-box state and
 * icon clicks. Clicks and the space key become mask toggles, which are posted to run after the
 * event and then replace the model's atlas structures or expression filter. A selected row becomes
 * the model's highlighted structure. The host decides which list is active, and the handlers
 * return early when there is no model.
 */
#include "app/structures/StructureListsPanel.h"

#include "app/structures/OntologyViewHeaderControl.h"
#include "app/structures/StructureListRules.h"
#include "app/structures/StructureListsHost.h"
#include "app/structures/StructureTreeCtrl.h"
#include "app/widgets/GuardedHandler.h"
#include "app/widgets/WidgetCss.h"
#include "atlas/Atlas.h"
#include "atlas/BrainOntology.h"
#include "data/BrainExpressionModel.h"

#include <wx/menu.h>
#include <wx/textctrl.h>

namespace {

// These ids are passed to host.RunCommand. The menu items get their own ids from wx, and
// structureMenuCommands maps them to these.
constexpr int kFindGenesCommand = 32809;
constexpr int kFindEfferentProjectionsCommand = 32908;
constexpr int kFindAfferentProjectionsCommand = 32909;

}

StructureListsPanel::StructureListsPanel(StructureListsHost& host, const StructureIconColumns& columns)
    : host(host), columns(columns)
{
    // Built once here; EnableStructureMenu adjusts the items before each pop-up.
    BuildStructureMenu();
}

StructureListsPanel::~StructureListsPanel() = default;

void StructureListsPanel::CreateFindField(int id, const wxFont& font)
{
    // A second call keeps the existing field and ignores the new id and font.
    if (findField)
        return;
    findField = new wxTextCtrl(&host.GetPanelParent(), id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxBORDER_THEME);
    findField->Hide();
    findField->SetFont(font);
    findField->SetHint("Find Structure");
    // GTK 3 ignores the toolkit's text margins: the field's padding is the
    // space between its border and the text.
    AddWidgetCss(static_cast<GtkWidget*>(findField->GetHandle()), "entry { padding-left: 4px; padding-right: 4px; }");
    // Every edit refills the alphabetical list from scratch.
    findField->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { RunGuardedHandler([this] { OnFindTextChanged(); }); });
}

void StructureListsPanel::CreateLists(int hierarchicalId, int alphabeticalId, int startSize)
{
    // Each list is created only when missing, so a call after DestroyLists rebuilds both and
    // otherwise changes nothing.
    if (!hierarchicalTree) {
        hierarchicalTree = CreateStructureTree(hierarchicalId, true);
        hierarchicalTree->Hide();
        hierarchicalTree->SetSize(startSize, startSize);
    }
    if (!alphabeticalTree) {
        alphabeticalTree = CreateStructureTree(alphabeticalId, false);
        alphabeticalTree->Hide();
        alphabeticalTree->SetSize(startSize, startSize);
    }
}

void StructureListsPanel::DestroyLists()
{
    // Loops over pointers to the members, so each is nulled after Destroy and
    // GetActiveStructureTree then sees no list.
    for (StructureTreeCtrl** tree : {&hierarchicalTree, &alphabeticalTree}) {
        if (*tree) {
            (*tree)->Destroy();
            *tree = nullptr;
        }
    }
}

void StructureListsPanel::DestroyHeader()
{
    if (header) {
        // Nulling the pointer lets CreateHeader build a new header later.
        header->Destroy();
        header = nullptr;
    }
}

void StructureListsPanel::FillStructureTree(StructureTreeCtrl* tree, bool alphabetical)
{
    BrainExpressionModel* model = host.GetModel();
    // With either one null the call does nothing, so filling before a model or a list exists has
    // no effect.
    if (!tree || !model)
        return;
    Atlas* atlas = model->GetAtlas();
    const BrainOntology& ontology = *atlas->GetOntology();
    if (alphabetical) {
        // Without a find field the list shows every structure.
        const std::string findText = findField ? findField->GetValue().utf8_string() : std::string();
        // Passes expand level 0 for the flat list.
        tree->ShowStructures(FilterStructuresByName(ontology, findText), 0);
        return;
    }
    // The record at file position 1 leads; a one-record ontology has it once.
    std::vector<const BrainStructure*> roots = {ontology.GetStructureByIndex(1)};
    // Compares pointers, so the roots come out as [1, 0] unless both indices name the same
    // structure.
    if (ontology.GetStructureByIndex(0) != roots.front())
        roots.push_back(ontology.GetStructureByIndex(0));
    // For example, an atlas with no display level opens levels below 100 on the microarray atlas
    // and every level elsewhere.
    tree->ShowStructures(roots, StructureExpandLevel(atlas->GetDefaultOntologyDisplayLevel(), atlas->GetId()));
}

StructureTreeCtrl* StructureListsPanel::GetActiveStructureTree() const
{
    switch (host.GetShownStructureList()) {
    case ShownStructureList::Alphabetical:
        return alphabeticalTree;
    case ShownStructureList::Hierarchical:
        return hierarchicalTree;
    case ShownStructureList::None:
        break;
    }
    // None, like any unlisted value, leaves no active list.
    return nullptr;
}

bool StructureListsPanel::FindTreeItem(const BrainStructure* structure)
{
    StructureTreeCtrl* tree = GetActiveStructureTree();
    // With no active list the call counts as success, so callers see false only when a shown list
    // lacks the structure.
    if (!tree)
        return true;
    if (!structure) {
        tree->UnselectAll();
        return true;
    }
    return tree->SelectStructure(structure);
}

void StructureListsPanel::InvalidateTreeIconColumns()
{
    // Only the active list's check boxes are redrawn.
    if (StructureTreeCtrl* tree = GetActiveStructureTree())
        tree->RefreshCheckBoxes();
}

std::string StructureListsPanel::GetSelectedStructureText() const
{
    const StructureTreeCtrl* tree = GetActiveStructureTree();
    const BrainStructure* structure = tree ? tree->GetSelectedStructure() : nullptr;
    // Always uses the full name, even in the hierarchy, whose rows show shortName.
    return structure ? StructureRowText(structure->name, structure->acronym) : std::string();
}

StructureTreeCtrl* StructureListsPanel::CreateStructureTree(int id, bool hierarchical)
{
    auto* tree = new StructureTreeCtrl(&host.GetPanelParent(), id, hierarchical, this, columns);
    // The handlers are bound before the fill. The fill reads the panel's find field and the host's
    // model.
    tree->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) { OnStructureKeyDown(event); });
    tree->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, [this](wxDataViewEvent& event) { OnStructureSelectionChanged(event); });
    tree->Bind(wxEVT_DATAVIEW_ITEM_EXPANDING, [this](wxDataViewEvent& event) { OnStructureExpanding(event); });
    tree->Bind(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, [this](wxDataViewEvent& event) { OnStructureContextMenu(event); });
    // The hierarchical list gets the nested fill. The flat one gets the current find text, or
    // every structure when there is no find field yet.
    FillStructureTree(tree, !hierarchical);
    return tree;
}

void StructureListsPanel::CreateHeader(int id)
{
    if (header)
        return;
    header = new OntologyViewHeaderControl(&host.GetPanelParent(), id);
    // The header takes the hierarchy's font only when that list already exists, so CreateLists
    // should run first.
    if (hierarchicalTree)
        header->SetFont(hierarchicalTree->GetFont());
    const int iconColumnWidth = GetIconColumnWidth(columns);
    // The widths match the row geometry: the name column, then three icon columns, each iconWidth
    // + 12 wide. The swatch column has no title.
    header->SetIconColumnWidth(iconColumnWidth);
    header->AppendFixedColumn("Structure", columns.nameColumnWidth, wxALIGN_LEFT);
    for (const char* title : {"", "A", "D"})
        header->AppendFixedColumn(title, iconColumnWidth, wxALIGN_CENTER);
    header->Hide();
}

void StructureListsPanel::BuildStructureMenu()
{
    structureMenu = std::make_unique<wxMenu>();
    structureMenuCommands.clear();
    // wx assigns the item ids, so commands are looked up by item afterwards in
    // GetStructureMenuCommand.
    for (auto [command, text] : {std::pair<int, const char*>{kFindGenesCommand, "&Find Genes"},
                                 {kFindEfferentProjectionsCommand, "Find &Efferent Projections"},
                                 {kFindAfferentProjectionsCommand, "Find &Afferent Projections"}})
        structureMenuCommands.emplace_back(structureMenu->Append(wxID_ANY, text)->GetId(), command);
}

void StructureListsPanel::OnFindTextChanged()
{
    // Refills only the alphabetical list; the hierarchy ignores the find text.
    RunGuardedHandler([this] { FillStructureTree(alphabeticalTree, true); });
}

StructureRowChecks StructureListsPanel::GetRowChecks(const BrainStructure& structure) const
{
    const BrainExpressionModel* model = host.GetModel();
    // Without a model the row gets default checks.
    if (!model)
        return {};
    StructureRowChecks checks;
    // Only the structure's own bit is tested, so a ticked parent does not show its children as
    // ticked.
    checks.shownAsMesh = model->GetAtlasStructures().Intersects(structure.selfMask);
    // The mesh switch is live only off the microarray atlas and only while the scene is in front.
    // DecideStructureClick applies the same two conditions before it toggles.
    checks.meshSwitchEnabled = StructureDisplayFlag(model->GetAtlas()->GetId()) && host.IsDataViewActive();
    checks.dataShownInside = model->GetExpressionFilter().Intersects(structure.selfMask);
    return checks;
}

void StructureListsPanel::StructureIconClicked(StructureTreeCtrl& tree, const BrainStructure* structure,
                                               StructureIconColumn column, bool ctrl)
{
    RunGuardedHandler([&] {
        const BrainExpressionModel* model = host.GetModel();
        if (!model)
            return;
        // The decision is made at once, while the view state and the row are current. Only the
        // toggles are posted.
        const StructureClick click = DecideStructureClick(column, host.IsDataViewActive(), structure,
                                                          StructureDisplayFlag(model->GetAtlas()->GetId()));
        if (click.selectsRow && structure)
            SelectStructureRow(tree, *structure);
        if (click.togglesAtlasStructure)
            PostStructureToggle(tree, *structure, ctrl, &StructureListsPanel::ToggleStructureVisible);
        if (click.togglesExpressionFilter)
            PostStructureToggle(tree, *structure, ctrl, &StructureListsPanel::ToggleStructureFilter);
    });
}

// The toggles run after the click or key, which the list is still handling;
// posted to the list, they go with it when it is destroyed first.
void StructureListsPanel::PostStructureToggle(StructureTreeCtrl& tree, const BrainStructure& structure, bool ctrl,
                                       StructureToggleHandler toggle)
{
    // Pointers are copied into the callback because the reference parameters do not outlive this
    // call.
    StructureTreeCtrl* target = &tree;
    const BrainStructure* toggled = &structure;
    // The member-function pointer picks the toggle, so clicks and the space key share one posting
    // path.
    tree.CallAfter([this, target, toggled, ctrl, toggle] {
        RunGuardedHandler([&] { (this->*toggle)(*target, *toggled, ctrl); });
    });
}

void StructureListsPanel::ToggleStructureVisible(StructureTreeCtrl& tree, const BrainStructure& structure, bool ctrl)
{
    BrainExpressionModel* model = host.GetModel();
    if (!model)
        return;
    // Works on a copy of the model's mask; the model changes only through SetAtlasStructures
    // below.
    const StructureToggle toggle = ToggleAtlasStructure(model->GetAtlasStructures(), structure,
                                                        tree.IsHierarchical(), ctrl,
                                                        IsMicroarrayAtlas(model->GetAtlas()->GetId()));
    // The row is selected, and the model highlights it, before the mask is handed back.
    if (toggle.selectsRow)
        SelectStructureRow(tree, structure);
    if (toggle.changesModel)
        model->SetAtlasStructures(toggle.set, true);
}

void StructureListsPanel::ToggleStructureFilter(StructureTreeCtrl& tree, const BrainStructure& structure, bool ctrl)
{
    BrainExpressionModel* model = host.GetModel();
    if (!model)
        return;
    const StructureToggle toggle =
        ToggleExpressionFilter(model->GetExpressionFilter(), structure, tree.IsHierarchical(), ctrl);
    if (toggle.selectsRow)
        SelectStructureRow(tree, structure);
    if (toggle.changesModel)
        model->SetExpressionFilter(toggle.set, true);
}

// A selection made by the program raises no selection event, so the model
// is told here as it is for the user's own.
void StructureListsPanel::SelectStructureRow(StructureTreeCtrl& tree, const BrainStructure& structure)
{
    // Does nothing more when the list has no row for the structure, for example when the
    // alphabetical list has been filtered past it.
    if (!tree.SelectStructure(&structure))
        return;
    BrainExpressionModel* model = host.GetModel();
    // Skips the call when the structure is already highlighted, so a repeated select does not tell
    // the model twice.
    if (model && model->GetHighlightedStructure() != &structure)
        model->SetHighlightedStructure(&structure, true);
}

void StructureListsPanel::OnStructureKeyDown(wxKeyEvent& event)
{
    // The list is recovered from the event object, since either list can send the key.
    auto* tree = dynamic_cast<StructureTreeCtrl*>(event.GetEventObject());
    // Skip lets the list go on handling the key itself, whatever happens below.
    event.Skip();
    if (!tree)
        return;
    // Typed keys search the list's names only while the scene is in front.
    tree->SetIncrementalSearch(host.IsDataViewActive());
    const BrainStructure* selected = tree->GetSelectedStructure();
    // Space with a selection toggles the mesh as a click on the A switch would. Ctrl switches the
    // siblings in the hierarchy.
    if (host.IsDataViewActive() && event.GetKeyCode() == WXK_SPACE && selected)
        PostStructureToggle(*tree, *selected, event.ControlDown(), &StructureListsPanel::ToggleStructureVisible);
}

void StructureListsPanel::OnStructureSelectionChanged(wxDataViewEvent& event)
{
    RunGuardedHandler([&] {
        const auto* tree = dynamic_cast<StructureTreeCtrl*>(event.GetEventObject());
        // StructureOf gives null for an invalid item, and then the highlight is left as it was.
        const BrainStructure* structure = tree ? tree->StructureOf(event.GetItem()) : nullptr;
        BrainExpressionModel* model = host.GetModel();
        if (structure && model)
            model->SetHighlightedStructure(structure, true);
    });
}

void StructureListsPanel::OnStructureExpanding(wxDataViewEvent& event)
{
    // Redraws the whole active list as rows open. Skip lets the expansion go ahead.
    if (StructureTreeCtrl* tree = GetActiveStructureTree())
        tree->Refresh();
    event.Skip();
}

void StructureListsPanel::OnStructureContextMenu(wxDataViewEvent& event)
{
    // Needs a row under the pointer and a built menu.
    if (!event.GetItem().IsOk() || !structureMenu)
        return;
    const BrainExpressionModel* model = host.GetModel();
    const BrainStructure* highlighted = model ? model->GetHighlightedStructure() : nullptr;
    // The menu acts on the model's highlighted structure, not on the clicked row. It is not shown
    // when that structure's annotationId is 0.
    if (!highlighted || highlighted->annotationId == 0)
        return;
    RunGuardedHandler([this] {
        // The enabled states are recomputed for each pop-up from the current atlas.
        EnableStructureMenu();
        const int command =
            GetStructureMenuCommand(host.GetPanelParent().GetPopupMenuSelectionFromUser(*structureMenu));
        if (command)
            host.RunCommand(command);
    });
}

void StructureListsPanel::EnableStructureMenu()
{
    // Dereferences the model without a check; it is reached only from OnStructureContextMenu,
    // after the model was found.
    const StructureMenuState state = GetStructureMenuState(*host.GetModel()->GetAtlas());
    for (auto [item, command] : structureMenuCommands)
        structureMenu->Enable(item, command == kFindGenesCommand ? state.findGenes : state.findProjections);
}

int StructureListsPanel::GetStructureMenuCommand(int item) const
{
    for (auto [menuItem, command] : structureMenuCommands)
        if (menuItem == item)
            return command;
    return 0;
}
