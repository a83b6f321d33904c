/*
 * Holds the rules behind the structure lists: which structures the alphabetical list shows, how
 * deep the hierarchy opens, how a row reads, and which searches the menu offers for an atlas.
 */
#include "app/structures/StructureListRules.h"

#include "app/structures/StructureToggles.h"
#include "atlas/Atlas.h"
#include "atlas/BrainOntology.h"
#include "core/TextHelpers.h"

#include <climits>

std::vector<const BrainStructure*> FilterStructuresByName(const BrainOntology& ontology, const std::string& findText)
{
    // The filter and each candidate are both lowered, so matching ignores case. Each structure's
    // acronym and name are lowered again on every call.
    const std::string filter = ToLower(findText);
    const unsigned count = static_cast<unsigned>(ontology.GetStructureCount());
    std::vector<const BrainStructure*> rows;
    // The result never holds more than the ontology's count.
    rows.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        const BrainStructure* structure = ontology.GetStructureByAlphabeticalIndex(i);
        if (filter.empty() || ToLower(structure->acronym).find(filter) != std::string::npos ||
            ToLower(structure->name).find(filter) != std::string::npos)
            rows.push_back(structure);
    }
    return rows;
}

int StructureExpandLevel(int displayLevel, int atlasId)
{
    if (displayLevel != 0)
        return displayLevel;
    // A display level of 0 means none was given. INT_MAX makes StartsExpanded true for every
    // structure with children.
    return IsMicroarrayAtlas(atlasId) ? 100 : INT_MAX;
}

bool StartsExpanded(const BrainStructure& structure, int expandLevel)
{
    return !structure.children.empty() && structure.level < expandLevel;
}

std::string StructureRowText(const std::string& name, const std::string& acronym)
{
    return name + " (" + acronym + ")";
}

StructureMenuState GetStructureMenuState(const Atlas& atlas)
{
    StructureMenuState state;
    // An empty project name stands for the atlas's own project.
    state.findGenes = !atlas.GetDifferentialSearchUrl("").empty();
    // The && keeps GetProjectionProject from being read when the atlas has no projection project.
    state.findProjections = atlas.HasProjectionProject() &&
                            !atlas.GetDifferentialSearchUrl(atlas.GetProjectionProject().c_str()).empty();
    return state;
}
