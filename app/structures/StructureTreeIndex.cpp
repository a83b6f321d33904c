/*
 * Records each structure's parent and position among its siblings in a table keyed by the
 * structure's own index, filled by one depth-first walk. PlaceOf reads a slot and accepts it only
 * if the slot holds that very structure. PathOf climbs parents to build a position path, and RowAt
 * descends from the top level along such a path.
 */
#include "app/structures/StructureTreeIndex.h"

#include "atlas/BrainStructure.h"

#include <algorithm>

void StructureTreeIndex::Build(std::vector<const BrainStructure*> rows)
{
    topLevel = std::move(rows);
    places.clear();
    // A stack rather than recursion, so a deep hierarchy cannot exhaust the
    // call stack; a structure met a second time keeps its first place.
    std::vector<Place> pending;
    // Pushing in reverse makes the first top-level row pop first, with its position `i`.
    for (int i = static_cast<int>(topLevel.size()) - 1; i >= 0; --i)
        pending.push_back({topLevel[static_cast<std::size_t>(i)], nullptr, i});
    while (!pending.empty()) {
        const Place place = pending.back();
        pending.pop_back();
        const auto slot = static_cast<std::size_t>(place.row->index);
        // The table at least doubles when it grows. For example, with size 4 and slot 9 it becomes
        // max(10, 8) = 10.
        if (slot >= places.size())
            places.resize(std::max(slot + 1, places.size() * 2));
        // A filled slot means the structure was already placed, so its children are not pushed
        // again either.
        if (places[slot].row)
            continue;
        places[slot] = place;
        const std::vector<const BrainStructure*>& children = place.row->children;
        for (int i = static_cast<int>(children.size()) - 1; i >= 0; --i)
            pending.push_back({children[static_cast<std::size_t>(i)], place.row, i});
    }
}

const StructureTreeIndex::Place* StructureTreeIndex::PlaceOf(const BrainStructure* row) const
{
    if (!row || row->index < 0 || static_cast<std::size_t>(row->index) >= places.size())
        return nullptr;
    const Place& place = places[static_cast<std::size_t>(row->index)];
    // A different structure with the same index number does not match the recorded row and gets
    // null.
    return place.row == row ? &place : nullptr;
}

const BrainStructure* StructureTreeIndex::ParentOf(const BrainStructure* row) const
{
    const Place* place = PlaceOf(row);
    return place ? place->parent : nullptr;
}

const std::vector<const BrainStructure*>& StructureTreeIndex::ChildrenOf(const BrainStructure* row) const
{
    return row ? row->children : topLevel;
}

const BrainStructure* StructureTreeIndex::NextSibling(const BrainStructure* row) const
{
    const Place* place = PlaceOf(row);
    if (!place)
        return nullptr;
    const std::vector<const BrainStructure*>& siblings = ChildrenOf(place->parent);
    // For example, position 2 among 3 siblings gives next = 3, which is past the end, so the
    // result is null.
    const auto next = static_cast<std::size_t>(place->position) + 1;
    return next < siblings.size() ? siblings[next] : nullptr;
}

std::vector<int> StructureTreeIndex::PathOf(const BrainStructure* row) const
{
    std::vector<int> path;
    // For a row at top-level position 1, child 0, grandchild 3, the walk collects 3, 0, 1, and the
    // reverse gives [1, 0, 3].
    for (const Place* place = PlaceOf(row); place; place = place->parent ? PlaceOf(place->parent) : nullptr)
        path.push_back(place->position);
    std::reverse(path.begin(), path.end());
    return path;
}

const BrainStructure* StructureTreeIndex::RowAt(const int* positions, int depth) const
{
    const BrainStructure* row = nullptr;
    for (int i = 0; i < depth; ++i) {
        const std::vector<const BrainStructure*>& rows = ChildrenOf(row);
        // A position out of range ends the walk with null; depth 0 returns null, which stands for
        // the top level.
        if (positions[i] < 0 || static_cast<std::size_t>(positions[i]) >= rows.size())
            return nullptr;
        row = rows[static_cast<std::size_t>(positions[i])];
    }
    return row;
}
