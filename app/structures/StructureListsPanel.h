#pragma once

#include "app/structures/StructureIconGeometry.h"
#include "app/structures/StructureTreeListener.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class OntologyViewHeaderControl;
class StructureListsHost;
class StructureTreeCtrl;
class wxDataViewEvent;
class wxFont;
class wxKeyEvent;
class wxMenu;
class wxTextCtrl;
struct BrainStructure;

// The structure lists of an atlas window: the hierarchical list, the
// alphabetical one with its find field, the header above them and the
// structure menu. A click on a row's switches shows a structure's mesh or
// the data inside it; a selected row highlights its structure.
class StructureListsPanel : private StructureTreeListener
{
public:
    StructureListsPanel(StructureListsHost& host, const StructureIconColumns& columns);
    ~StructureListsPanel() override;

    // Hidden; kept across rebuilds of the lists.
    void CreateFindField(int id, const wxFont& font);
    // Each list comes filled and hidden, square at the given size; an
    // existing one stays.
    void CreateLists(int hierarchicalId, int alphabeticalId, int startSize);
    // Hidden; an existing one stays.
    void CreateHeader(int id);
    void DestroyLists();
    void DestroyHeader();

    // The alphabetical list or the hierarchical one, as the side panel
    // shows them, else none.
    StructureTreeCtrl* GetActiveStructureTree() const;
    // Selects and reveals the structure's row in the active tree; null
    // clears the selection. False when the tree has no such row.
    bool FindTreeItem(const BrainStructure* structure);
    void InvalidateTreeIconColumns();
    // The selected structure of the active tree as its name and acronym, the
    // text Edit/Copy puts on the clipboard; empty without one.
    std::string GetSelectedStructureText() const;

    StructureTreeCtrl* GetHierarchicalTree() const { return hierarchicalTree; }
    StructureTreeCtrl* GetAlphabeticalTree() const { return alphabeticalTree; }
    wxTextCtrl* GetFindField() const { return findField; }
    OntologyViewHeaderControl* GetHeader() const { return header; }
    wxMenu* GetStructureMenu() const { return structureMenu.get(); }

private:
    StructureRowChecks GetRowChecks(const BrainStructure& structure) const override;
    void StructureIconClicked(StructureTreeCtrl& tree, const BrainStructure* structure, StructureIconColumn column,
                              bool ctrl) override;
    // A filled structure list whose events the panel handles.
    StructureTreeCtrl* CreateStructureTree(int id, bool hierarchical);
    void FillStructureTree(StructureTreeCtrl* tree, bool alphabetical);
    void BuildStructureMenu();
    void OnFindTextChanged();
    using StructureToggleHandler = void (StructureListsPanel::*)(StructureTreeCtrl&, const BrainStructure&, bool);
    void PostStructureToggle(StructureTreeCtrl& tree, const BrainStructure& structure, bool ctrl,
                             StructureToggleHandler toggle);
    void ToggleStructureVisible(StructureTreeCtrl& tree, const BrainStructure& structure, bool ctrl);
    void ToggleStructureFilter(StructureTreeCtrl& tree, const BrainStructure& structure, bool ctrl);
    // Selects the row as a user's click would: the model highlights it.
    void SelectStructureRow(StructureTreeCtrl& tree, const BrainStructure& structure);
    void OnStructureKeyDown(wxKeyEvent& event);
    void OnStructureSelectionChanged(wxDataViewEvent& event);
    void OnStructureExpanding(wxDataViewEvent& event);
    void OnStructureContextMenu(wxDataViewEvent& event);
    void EnableStructureMenu();
    // The command of a structure menu item; 0 for none.
    int GetStructureMenuCommand(int item) const;

    StructureListsHost& host;
    const StructureIconColumns columns;
    StructureTreeCtrl* hierarchicalTree = nullptr;
    StructureTreeCtrl* alphabeticalTree = nullptr;
    OntologyViewHeaderControl* header = nullptr;
    wxTextCtrl* findField = nullptr;
    std::unique_ptr<wxMenu> structureMenu;
    // The menu's item ids with their commands: wx takes no item id above
    // 0x7FFF, where the commands lie.
    std::vector<std::pair<int, int>> structureMenuCommands;
};
