#pragma once

#include <string>
#include <vector>

class Atlas;
class BrainOntology;
struct BrainStructure;

// The rows of the alphabetical list: every structure in the order of names
// whose acronym or name holds the find text, ASCII letters in any case; an
// empty find text lists them all.
std::vector<const BrainStructure*> FilterStructuresByName(const BrainOntology& ontology, const std::string& findText);

// How deep the hierarchy starts expanded: the atlas's display level, or when
// it gives none, 100 on the microarray atlas and everything elsewhere.
int StructureExpandLevel(int displayLevel, int atlasId);
// A structure with children whose level lies below the expand level.
bool StartsExpanded(const BrainStructure& structure, int expandLevel);

// "Name (ACRONYM)", as rows and the clipboard show a structure.
std::string StructureRowText(const std::string& name, const std::string& acronym);

// Which searches the structure menu offers: genes when the atlas's own
// project has a differential search, the projection searches when the atlas
// has a projection project with one.
struct StructureMenuState
{
    bool findGenes = false;
    bool findProjections = false;
};
StructureMenuState GetStructureMenuState(const Atlas& atlas);
