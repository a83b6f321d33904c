#include "app/structures/TreeModelLookups.h"

#include "app/structures/StructureTreeIndex.h"
#include "atlas/BrainStructure.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The glue's own functions, shared by every model of its type, and that
// type: only one type's table is taken over.
GtkTreeModelIface glue;
GType glueType = 0;

struct IndexedModel
{
    GtkTreeModel* model;
    const StructureTreeIndex* index;
    // Whether the rows have passed the checks since they last changed.
    bool checked;
    // What every iterator of the model bears, as the glue's first row bore
    // it at the last check; known once a check has seen a row.
    bool stampKnown;
    gint stamp;
};
std::vector<IndexedModel> indexed;

bool failGlueChecks = false;

IndexedModel* EntryOf(GtkTreeModel* model)
{
    for (IndexedModel& entry : indexed)
        if (entry.model == model)
            return &entry;
    return nullptr;
}

// The index of a model whose rows have passed the checks, and the stamp
// of its iterators.
const StructureTreeIndex* LiveIndex(GtkTreeModel* model, gint* stamp)
{
    const IndexedModel* entry = EntryOf(model);
    if (!entry || !entry->checked)
        return nullptr;
    *stamp = entry->stamp;
    return entry->index;
}

const BrainStructure* RowOf(const GtkTreeIter* iter)
{
    return static_cast<const BrainStructure*>(iter->user_data);
}

gboolean Point(GtkTreeIter* iter, gint stamp, const BrainStructure* row)
{
    iter->stamp = stamp;
    iter->user_data = const_cast<BrainStructure*>(row);
    return row != nullptr;
}

gboolean GetIter(GtkTreeModel* model, GtkTreeIter* iter, GtkTreePath* path)
{
    gint stamp = 0;
    const StructureTreeIndex* index = LiveIndex(model, &stamp);
    const BrainStructure* row =
        index ? index->RowAt(gtk_tree_path_get_indices(path), gtk_tree_path_get_depth(path)) : nullptr;
    if (!row)
        return glue.get_iter(model, iter, path);
    return Point(iter, stamp, row);
}

GtkTreePath* GetPath(GtkTreeModel* model, GtkTreeIter* iter)
{
    gint stamp = 0;
    const StructureTreeIndex* index = LiveIndex(model, &stamp);
    if (!index || !index->Contains(RowOf(iter)))
        return glue.get_path(model, iter);
    std::vector<int> positions = index->PathOf(RowOf(iter));
    return gtk_tree_path_new_from_indicesv(positions.data(), positions.size());
}

gboolean IterNext(GtkTreeModel* model, GtkTreeIter* iter)
{
    gint stamp = 0;
    const StructureTreeIndex* index = LiveIndex(model, &stamp);
    if (!index || !index->Contains(RowOf(iter)))
        return glue.iter_next(model, iter);
    return Point(iter, stamp, index->NextSibling(RowOf(iter)));
}

// The top level is the glue's own root, which it serves in constant time.
gboolean IterChildren(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent)
{
    gint stamp = 0;
    const StructureTreeIndex* index = parent ? LiveIndex(model, &stamp) : nullptr;
    if (!index || !index->Contains(RowOf(parent)))
        return glue.iter_children(model, iter, parent);
    const std::vector<const BrainStructure*>& children = index->ChildrenOf(RowOf(parent));
    return Point(iter, stamp, children.empty() ? nullptr : children.front());
}

gboolean IterHasChild(GtkTreeModel* model, GtkTreeIter* iter)
{
    gint stamp = 0;
    const StructureTreeIndex* index = LiveIndex(model, &stamp);
    if (!index || !index->Contains(RowOf(iter)))
        return glue.iter_has_child(model, iter);
    return !index->ChildrenOf(RowOf(iter)).empty();
}

gint IterNChildren(GtkTreeModel* model, GtkTreeIter* iter)
{
    gint stamp = 0;
    const StructureTreeIndex* index = iter ? LiveIndex(model, &stamp) : nullptr;
    if (!index || !index->Contains(RowOf(iter)))
        return glue.iter_n_children(model, iter);
    return static_cast<gint>(index->ChildrenOf(RowOf(iter)).size());
}

gboolean IterNthChild(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent, gint n)
{
    gint stamp = 0;
    const StructureTreeIndex* index = parent ? LiveIndex(model, &stamp) : nullptr;
    if (!index || !index->Contains(RowOf(parent)))
        return glue.iter_nth_child(model, iter, parent, n);
    const std::vector<const BrainStructure*>& children = index->ChildrenOf(RowOf(parent));
    return Point(iter, stamp, n >= 0 && static_cast<std::size_t>(n) < children.size() ? children[n] : nullptr);
}

gboolean IterParent(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* child)
{
    gint stamp = 0;
    const StructureTreeIndex* index = LiveIndex(model, &stamp);
    if (!index || !index->Contains(RowOf(child)))
        return glue.iter_parent(model, iter, child);
    return Point(iter, stamp, index->ParentOf(RowOf(child)));
}

// The glue's interface table belongs to its type, so the table is changed
// once, for every model of the type, and each function falls back on the
// glue's own for models without an index. False for a model of another type.
bool TakeOverLookups(GtkTreeModel* model)
{
    const GType type = G_OBJECT_TYPE(model);
    if (glueType)
        return type == glueType;
    auto* iface = static_cast<GtkTreeModelIface*>(g_type_interface_peek(G_OBJECT_GET_CLASS(model), GTK_TYPE_TREE_MODEL));
    if (!iface)
        return false;
    glueType = type;
    glue = *iface;
    iface->get_iter = GetIter;
    iface->get_path = GetPath;
    iface->iter_next = IterNext;
    iface->iter_children = IterChildren;
    iface->iter_has_child = IterHasChild;
    iface->iter_n_children = IterNChildren;
    iface->iter_nth_child = IterNthChild;
    iface->iter_parent = IterParent;
    return true;
}

// A model that goes away takes its registration along, so that no later
// model at the same address is answered from an index not its own.
void ForgetFinalizedModel(gpointer, GObject* model)
{
    indexed.erase(std::remove_if(indexed.begin(), indexed.end(),
                                 [model](const IndexedModel& entry) {
                                     return G_OBJECT(entry.model) == model;
                                 }),
                  indexed.end());
}

// The glue's first row carries the index's first row as its pointer, and
// the stamp the model's iterators have borne so far.
bool GlueAgreesOnFirstRow(IndexedModel& entry)
{
    const std::vector<const BrainStructure*>& topLevel = entry.index->ChildrenOf(nullptr);
    if (topLevel.empty())
        return true;
    GtkTreeIter first;
    if (!glue.iter_children(entry.model, &first, nullptr) || RowOf(&first) != topLevel.front())
        return false;
    if (entry.stampKnown && first.stamp != entry.stamp)
        return false;
    entry.stampKnown = true;
    entry.stamp = first.stamp;
    return true;
}

// Asking the glue for the first child of every parent row makes it build
// the branches down to that row. Each answer must be the index's row, and
// the glue must then find the deepest of them at the index's path.
bool BuildGlueBranches(GtkTreeModel* model, const StructureTreeIndex& index)
{
    std::vector<std::pair<const BrainStructure*, std::vector<int>>> parents;
    const auto addParentsBelow = [&](const BrainStructure* row, const std::vector<int>& path) {
        const std::vector<const BrainStructure*>& children = index.ChildrenOf(row);
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (children[i]->children.empty())
                continue;
            std::vector<int> childPath = path;
            childPath.push_back(static_cast<int>(i));
            parents.emplace_back(children[i], std::move(childPath));
        }
    };
    addParentsBelow(nullptr, {});
    std::vector<int> deepestPath;
    GtkTreeIter deepest;
    while (!parents.empty()) {
        auto [row, path] = std::move(parents.back());
        parents.pop_back();
        path.push_back(0);
        GtkTreePath* firstChild = gtk_tree_path_new_from_indicesv(path.data(), path.size());
        GtkTreeIter iter;
        const bool found = glue.get_iter(model, &iter, firstChild);
        gtk_tree_path_free(firstChild);
        if (!found || RowOf(&iter) != index.ChildrenOf(row).front())
            return false;
        if (path.size() > deepestPath.size()) {
            deepestPath = path;
            deepest = iter;
        }
        path.pop_back();
        addParentsBelow(row, path);
    }
    if (deepestPath.empty())
        return true;
    GtkTreePath* path = glue.get_path(model, &deepest);
    if (!path)
        return false;
    const bool same = gtk_tree_path_get_depth(path) == static_cast<int>(deepestPath.size()) &&
                      std::equal(deepestPath.begin(), deepestPath.end(), gtk_tree_path_get_indices(path));
    gtk_tree_path_free(path);
    return same;
}

}

bool AnswerRowLookupsFromIndex(GtkTreeModel* model, const StructureTreeIndex* index)
{
    if (EntryOf(model) || !TakeOverLookups(model))
        return false;
    indexed.push_back({model, index, false, false, 0});
    g_object_weak_ref(G_OBJECT(model), ForgetFinalizedModel, nullptr);
    return true;
}

void StopAnsweringRowLookups(GtkTreeModel* model)
{
    if (!EntryOf(model))
        return;
    g_object_weak_unref(G_OBJECT(model), ForgetFinalizedModel, nullptr);
    ForgetFinalizedModel(nullptr, G_OBJECT(model));
}

void SuspendRowLookups(GtkTreeModel* model)
{
    if (IndexedModel* entry = EntryOf(model))
        entry->checked = false;
}

bool ResumeRowLookups(GtkTreeView* treeView, GtkTreeModel* model)
{
    IndexedModel* entry = EntryOf(model);
    if (!entry)
        return false;
    if (failGlueChecks || gtk_tree_view_get_model(treeView) != model || !GlueAgreesOnFirstRow(*entry) ||
        !BuildGlueBranches(model, *entry->index)) {
        StopAnsweringRowLookups(model);
        return false;
    }
    entry->checked = true;
    return true;
}

bool AnswersRowLookupsFromIndex(GtkTreeModel* model)
{
    const IndexedModel* entry = EntryOf(model);
    return entry && entry->checked;
}

void FailGlueChecksForTesting(bool fail)
{
    failGlueChecks = fail;
}
