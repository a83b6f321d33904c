#pragma once

#include <vector>

struct BrainStructure;

// Where each row of a hierarchy stands: its parent row and its place among
// its siblings, found in constant time from the row's structure. A
// structure is a row at most once, at the place a depth-first walk of the
// top level meets it first.
class StructureTreeIndex
{
public:
    // Indexes `topLevel` and every structure below it. Structures are told
    // apart by their ontology index, unique within one ontology.
    void Build(std::vector<const BrainStructure*> topLevel);

    bool Contains(const BrainStructure* row) const { return PlaceOf(row) != nullptr; }
    // The row above, null for a top-level row or one the index lacks.
    const BrainStructure* ParentOf(const BrainStructure* row) const;
    // The rows below `row`; the top level for null.
    const std::vector<const BrainStructure*>& ChildrenOf(const BrainStructure* row) const;
    // The next row below the same parent, null after the last.
    const BrainStructure* NextSibling(const BrainStructure* row) const;
    // The row's position below its parent at each depth, from the top level
    // down; empty when the index lacks the row.
    std::vector<int> PathOf(const BrainStructure* row) const;
    // The row at a path of `depth` positions, null when there is none.
    const BrainStructure* RowAt(const int* positions, int depth) const;

private:
    struct Place
    {
        const BrainStructure* row = nullptr;
        const BrainStructure* parent = nullptr;
        int position = -1;
    };

    const Place* PlaceOf(const BrainStructure* row) const;

    std::vector<const BrainStructure*> topLevel;
    // By the structure's ontology index.
    std::vector<Place> places;
};
