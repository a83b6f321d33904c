/*
 * Builds the indented ancestry text by walking parent links up from the structure, then writing
 * the collected chain back out from the root down.
 */
#include "scene/space/StructureAncestry.h"

#include "atlas/BrainStructure.h"

#include <vector>

std::string StructureAncestryText(const BrainStructure* structure)
{
    std::vector<const BrainStructure*> chain;
    for (const BrainStructure* s = structure; s; s = s->parent)
        chain.push_back(s);
    std::string text;
    std::size_t depth = 0;
    // Reverse iteration puts the root first; e.g. a chain of three gives indents of 0, 2 and 4
    // spaces, with newlines only between lines.
    for (auto level = chain.rbegin(); level != chain.rend(); ++level, ++depth) {
        if (depth > 0)
            text += '\n';
        text.append(2 * depth, ' ');
        text += (*level)->name + " (" + (*level)->acronym + ")";
    }
    return text;
}
