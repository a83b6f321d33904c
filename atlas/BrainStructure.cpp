#include "atlas/BrainStructure.h"

#include <algorithm>

namespace {

// One allocation of the final length, so merging never grows the mask.
StructureMask OwnBitsOf(const std::vector<const BrainStructure*>& records)
{
    std::size_t wordCount = 0;
    for (const BrainStructure* record : records)
        wordCount = std::max(wordCount, record->selfMask.GetWordCount());
    StructureMask mask(wordCount);
    for (const BrainStructure* record : records)
        mask |= record->selfMask;
    return mask;
}

}

// A record outside the tree has no bit, and neither do the records below it,
// even record 1 when its parent lies out there.
StructureMask BrainStructure::GetSubtreeMask() const
{
    if (selfMask.words.empty())
        return StructureMask();
    // Breadth first in a list rather than by recursion, so a deep hierarchy
    // cannot exhaust the stack.
    std::vector<const BrainStructure*> subtree = {this};
    for (std::size_t next = 0; next < subtree.size(); ++next)
        subtree.insert(subtree.end(), subtree[next]->children.begin(), subtree[next]->children.end());
    return OwnBitsOf(subtree);
}

StructureMask BrainStructure::GetChildrenMask() const
{
    return selfMask.words.empty() ? StructureMask() : OwnBitsOf(children);
}
