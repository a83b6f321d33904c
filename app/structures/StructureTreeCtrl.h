#pragma once

#include "app/structures/StructureIconGeometry.h"
#include "app/structures/StructureToggles.h"

#include <wx/dataview.h>

#include <vector>

class StructureHierarchyModel;
class StructureRows;
class StructureTreeListener;
struct BrainStructure;

// One of the two structure lists of an atlas window: the alphabetical list
// or the hierarchy. Each row is a structure with its name, its colour
// swatch and the "A" (shown as a mesh) and "D" (data shown inside it) check
// boxes; the listener says how the boxes look and handles their clicks.
class StructureTreeCtrl : public wxDataViewCtrl
{
public:
    StructureTreeCtrl(wxWindow* parent, int id, bool hierarchical, StructureTreeListener* listener,
                      const StructureIconColumns& columns);
    ~StructureTreeCtrl() override;

    bool IsHierarchical() const { return hierarchical; }
    const StructureIconColumns& GetIconColumns() const { return columns; }

    // Replaces every row. In the hierarchy, a structure with children whose
    // level lies below `expandLevel` starts expanded.
    void ShowStructures(std::vector<const BrainStructure*> topLevel, int expandLevel);
    // Selects the structure's row and scrolls it into view, expanding its
    // ancestors; false, changing nothing, when the list has no such row.
    bool SelectStructure(const BrainStructure* structure);
    // The structure of the selected row, or null.
    const BrainStructure* GetSelectedStructure() const;
    // The structure's row, an invalid item when the list has none.
    wxDataViewItem ItemOf(const BrainStructure* structure) const;
    // The structure of a row, null for an invalid item.
    const BrainStructure* StructureOf(const wxDataViewItem& item) const;
    // The structures of the top-level rows, in their order.
    const std::vector<const BrainStructure*>& GetTopLevel() const;
    // Repaints the check-box columns, whose looks come from the listener.
    void RefreshCheckBoxes();
    // Whether typed keys jump to the row whose name starts with them.
    void SetIncrementalSearch(bool enabled);

private:
    // A left press at (x, y) of the rows' area: true when it lies on a check
    // box, which the listener has then been told about.
    bool TakeCheckBoxPress(int x, int y, bool ctrl);
    static int OnButtonPress(struct _GtkWidget* widget, struct _GdkEventButton* event, StructureTreeCtrl* tree);

    void AddColumns();
    void ExpandFromLevel(int expandLevel);

    StructureTreeListener* listener;
    bool hierarchical;
    StructureIconColumns columns;
    // The hierarchy's model, null in the alphabetical list.
    StructureHierarchyModel* hierarchy;
    // The alphabetical list's rows are all at the top level, which a list
    // model serves in constant time a row where a tree model searches its
    // siblings. Held by the control through AssociateModel.
    StructureRows* rows;
    // The tree view's model while the hierarchy's index answers its row
    // lookups; null in the alphabetical list and once the toolkit's glue
    // answers them itself.
    struct _GtkTreeModel* indexedModel;
};
