#include "app/structures/TreeModelLookups.h"

#include "app/structures/StructureTreeIndex.h"
#include "atlas/BrainStructure.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The glue's own functions, shared by every model of its type.
GtkTreeModelIface glue;

struct IndexedModel
{
    GtkTreeModel* model;
    const StructureTreeIndex* index;
    // What every iterator of the model bears; 0 until first known. The
    // glue sets it once for the model's life.
    gint stamp;
};
std::vector<IndexedModel> indexed;

// The index of a model that has one, and the model's stamp, which the
// glue's own first row carries. Before the model has rows, neither the glue
// nor the index has anything to answer.
const StructureTreeIndex* LiveIndex(GtkTreeModel* model, gint* stamp)
{
    for (IndexedModel& entry : indexed) {
        if (entry.model != model)
            continue;
        GtkTreeIter first;
        if (!entry.stamp && glue.iter_children(model, &first, nullptr))
            entry.stamp = first.stamp;
        *stamp = entry.stamp;
        return entry.stamp ? entry.index : nullptr;
    }
    return nullptr;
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
// glue's own for models without an index.
void TakeOverLookups(GtkTreeModel* model)
{
    auto* iface = static_cast<GtkTreeModelIface*>(g_type_interface_peek(G_OBJECT_GET_CLASS(model), GTK_TYPE_TREE_MODEL));
    if (iface->iter_next == IterNext)
        return;
    glue = *iface;
    iface->get_iter = GetIter;
    iface->get_path = GetPath;
    iface->iter_next = IterNext;
    iface->iter_children = IterChildren;
    iface->iter_has_child = IterHasChild;
    iface->iter_n_children = IterNChildren;
    iface->iter_nth_child = IterNthChild;
    iface->iter_parent = IterParent;
}

}

void AnswerRowLookupsFromIndex(GtkTreeModel* model, const StructureTreeIndex* index)
{
    TakeOverLookups(model);
    StopAnsweringRowLookups(model);
    indexed.push_back({model, index, 0});
}

void StopAnsweringRowLookups(GtkTreeModel* model)
{
    indexed.erase(std::remove_if(indexed.begin(), indexed.end(),
                                 [model](const IndexedModel& entry) { return entry.model == model; }),
                  indexed.end());
}

// Asking the glue for the first child of every parent row makes it build
// the branches down to that row.
void BuildGlueBranches(GtkTreeModel* model, const StructureTreeIndex& index)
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
    while (!parents.empty()) {
        auto [row, path] = std::move(parents.back());
        parents.pop_back();
        path.push_back(0);
        GtkTreePath* firstChild = gtk_tree_path_new_from_indicesv(path.data(), path.size());
        GtkTreeIter iter;
        glue.get_iter(model, &iter, firstChild);
        gtk_tree_path_free(firstChild);
        path.pop_back();
        addParentsBelow(row, path);
    }
}
