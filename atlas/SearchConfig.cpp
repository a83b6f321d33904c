/*
 * Holds the search domains of an atlas. A SearchConfigReader fills them while it parses
 * SearchDomains.xml, when the atlas directory holds that file, by calling the Add and Set methods.
 */
#include "atlas/SearchConfig.h"

#include "atlas/Atlas.h"
#include "atlas/BrainOntology.h"
#include "atlas/SearchConfigReader.h"
#include "core/FileHelpers.h"

#include <filesystem>

SearchConfig::SearchConfig(Atlas* atlas)
    : ontology(atlas->GetOntology())
{
    std::filesystem::path file = std::filesystem::path(atlas->GetDirectory()) / "SearchDomains.xml";
    if (EntryExists(file))
        SearchConfigReader(file.string().c_str(), this);
}

void SearchConfig::AddTandrilDomain(int structureId, int indent)
{
    // Domains are kept in file order together with their indent.
    tandrilDomains.push_back({ontology->FindStructureById(structureId), indent});
}

void SearchConfig::AddAnatomicDomain(int structureId, int indent)
{
    anatomicDomains.push_back({ontology->FindStructureById(structureId), indent});
}
