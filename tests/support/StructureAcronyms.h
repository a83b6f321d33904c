#pragma once

#include "atlas/BrainOntology.h"

#include <set>
#include <string>
#include <vector>

// The acronyms of the structures whose own bits a mask holds.
inline std::set<std::string> StructureAcronymsIn(const BrainOntology& ontology, const StructureMask& mask)
{
    std::vector<const BrainStructure*> structures;
    ontology.ListStructuresInSet(mask, &structures);
    std::set<std::string> acronyms;
    for (const BrainStructure* structure : structures)
        acronyms.insert(structure->acronym);
    return acronyms;
}
