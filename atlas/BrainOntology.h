#pragma once

#include "atlas/BrainStructure.h"
#include "atlas/StructureMask.h"
#include "core/LargeBuffer.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The structure hierarchy of one atlas, read once from a comma-separated
// file. Record 0 is the No Annotation record; every lookup that matches
// nothing returns it, never null. Records never move, so pointers to them
// stay valid as long as the ontology lives; only the has-spatial-object flags
// change after loading. Users share it through std::shared_ptr.
class BrainOntology
{
public:
    // Reads the file at `path`: with `hasHeader` the first line names the
    // columns, otherwise the columns are fixed; `parentsAreIds` reads parents
    // as database ids instead of acronyms. Every record read starts with
    // `hasSpatialObject`. Throws std::runtime_error or std::invalid_argument
    // with the user's sentence when the file cannot be read.
    BrainOntology(const char* path, bool parentsAreIds, bool hasHeader, bool hasSpatialObject);
    BrainOntology(const BrainOntology&) = delete;
    BrainOntology& operator=(const BrainOntology&) = delete;

    int GetStructureCount() const { return structureCount; }
    const BrainStructure* GetStructureByIndex(unsigned i) const;
    // Called per voxel: a bounds check and two array reads.
    const BrainStructure* GetStructureByAnnotationId(unsigned short value) const
    {
        return &structures[value < annotationIndex.size() ? annotationIndex[value] : 0];
    }
    // Position i in the order of names, case ignored; the last position holds
    // the No Annotation record.
    const BrainStructure* GetStructureByAlphabeticalIndex(unsigned i) const;
    const BrainStructure* FindStructureById(int databaseId) const;
    const BrainStructure* FindStructureByAcronym(const std::string& acronym) const;

    // Masks sized for this ontology: no structure, and every bit set.
    StructureMask CreateStructureMask() const;
    StructureMask CreateFullStructureMask() const;
    StructureMask GetStructuresAtLevel(int level) const;
    // The records whose own bit is in `set`, in index order.
    void ListStructuresInSet(const StructureMask& set, std::vector<const BrainStructure*>* out) const;

    // With `includeAncestors`, the flag also goes to every record up the
    // parent chain. An index beyond the records does nothing.
    void SetHasSpatialObject(unsigned index, bool value, bool includeAncestors);
    // False, changing nothing, for an id that no record has.
    bool SetHasSpatialObjectById(int databaseId, bool value);

private:
    struct ParentKey;

    void LinkParents(const std::vector<ParentKey>& parentKeys);
    void SetShortNames(const std::vector<std::string>& lowerNames);
    void RefuseParentCycles(const std::string& path) const;
    void FillMasksAndLevels();

    // On huge pages: the records of the largest files take 15 MB, and
    // touching them page by page was the largest and most variable single
    // cost of a load.
    LargeVector<BrainStructure> structures;
    std::vector<std::uint16_t> annotationIndex;
    std::map<std::string, BrainStructure*> acronymMap;
    std::vector<std::uint16_t> alphabeticalIndex;
    std::map<std::int32_t, BrainStructure*> idMap;
    int structureCount = 0;
};
