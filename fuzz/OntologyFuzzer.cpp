#include "FuzzSupport.h"

#include "atlas/BrainOntology.h"

#include <vector>

namespace {

// Walks what loading built, so that links a file broke show up here and not
// only when the viewer follows them.
void Walk(const BrainOntology& ontology)
{
    std::vector<const BrainStructure*> listed;
    ontology.ListStructuresInSet(ontology.CreateFullStructureMask(), &listed);
    for (int i = 0; i <= ontology.GetStructureCount(); ++i) {
        const BrainStructure* structure = ontology.GetStructureByIndex(static_cast<unsigned>(i));
        const BrainStructure* alphabetical = ontology.GetStructureByAlphabeticalIndex(static_cast<unsigned>(i));
        if (!structure || !alphabetical)
            __builtin_trap();
        ontology.FindStructureById(structure->databaseId);
        ontology.FindStructureByAcronym(structure->acronym);
        ontology.GetStructuresAtLevel(structure->level);
    }
}

}

// Every way of reading the file: with and without a header line, parents as
// database ids and as acronyms.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* path = WriteInputFile(data, size);
    for (bool hasHeader : {true, false}) {
        for (bool parentsAreIds : {true, false}) {
            RunRejectingBadInput([&] {
                BrainOntology ontology(path, parentsAreIds, hasHeader, false);
                Walk(ontology);
            });
        }
    }
    return 0;
}
