/*
 * Reads an ontology file into records that never move, along with their lookup tables. The
 * constructor fills records from 1 on, one per data line, together with the maps by acronym and by
 * id, the annotation-id table and the alphabetical order. It then runs the passes in the order
 * each needs. LinkParents sets parents and children, and SetShortNames reads the parents' names.
 * RefuseParentCycles throws before any walk could loop forever, and FillMasksAndLevels gives own
 * bits and levels to the tree below record 1. Index lookups out of range and failed searches
 * return record 0.
 */
#include "atlas/BrainOntology.h"

#include "atlas/OntologyColumns.h"
#include "atlas/OntologyLines.h"
#include "core/TextHelpers.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

// A parent as a data line names it: a database id (0 for none) or an acronym
// (empty for none).
struct BrainOntology::ParentKey
{
    std::int32_t id = 0;
    std::string acronym;
};

BrainOntology::BrainOntology(const char* utf8Path, bool parentsAreIds, bool hasHeader, bool hasSpatialObject)
{
    // A null path reads as the empty string, and error messages show it that way.
    std::string path = utf8Path ? utf8Path : "";
    OntologyLines lines = ReadOntologyLines(path.c_str(), hasHeader);
    OntologyColumns columns = hasHeader ? OntologyColumns::FromHeader(lines.header) : OntologyColumns::Fixed();

    // The count includes record 0, so N data lines give N + 1 records.
    structureCount = static_cast<int>(lines.dataLines.size() + 1);
    structures.resize(static_cast<std::size_t>(structureCount));
    structures[0].databaseId = 0;

    std::vector<ParentKey> parentKeys(structures.size());
    std::vector<std::string> lowerNames(structures.size());
    std::vector<std::string> fields;
    std::uint16_t largestAnnotationId = 0;
    alphabeticalIndex.reserve(structures.size());
    for (std::size_t i = 1; i < structures.size(); ++i) {
        // The line is moved into the split, so lines.dataLines holds emptied strings afterwards.
        SplitString(std::move(lines.dataLines[i - 1]), &fields, ',');
        // A line with fewer fields than the columns require throws; extra fields are allowed.
        if (fields.size() < columns.GetRequiredFieldCount())
            throw OntologyFileError("Unexpected line while reading ontology file: %1%", path);
        BrainStructure& record = structures[i];
        columns.Fill(fields, &record);
        record.hasSpatialObject = hasSpatialObject;
        record.index = static_cast<int>(i);
        // For a duplicate acronym or database id, the later record wins in the map, and the
        // earlier record is reachable only by index.
        acronymMap[record.acronym] = &record;
        idMap[record.databaseId] = &record;

        const std::string& parent = columns.GetParent(fields);
        // With id parents, an empty field leaves id 0, which LinkParents reads as no parent. The
        // parsed value passes through uint32 to int32, so a value above INT32_MAX becomes a
        // negative id.
        if (parentsAreIds && !parent.empty())
            parentKeys[i].id = static_cast<std::int32_t>(static_cast<std::uint32_t>(ParseUnsigned(parent)));
        else if (!parentsAreIds)
            parentKeys[i].acronym = parent;

        // The lowercase names serve both the alphabetical sort and the short-name prefix test.
        lowerNames[i] = ToLower(record.name);
        alphabeticalIndex.push_back(static_cast<std::uint16_t>(i));
        largestAnnotationId = std::max(largestAnnotationId, record.annotationId);
    }

    // The No Annotation record's own bit is one past the last index; masks
    // have room for it from seven structures on.
    structures[0].selfMask = CreateStructureMask();
    structures[0].selfMask.SetBit(static_cast<unsigned>(structureCount));

    // Annotation values that no record uses map to index 0, the No Annotation record.
    annotationIndex.assign(std::size_t{largestAnnotationId} + 1, 0);
    // Records are written in index order with record 0 first. A file record with annotation id 0
    // therefore replaces record 0 here, and of two records sharing an annotation id the higher
    // index wins.
    for (const BrainStructure& record : structures)
        annotationIndex[record.annotationId] = static_cast<std::uint16_t>(record.index);

    // A stable sort keeps file order among names that match when case is ignored.
    std::stable_sort(alphabeticalIndex.begin(), alphabeticalIndex.end(),
        [&lowerNames](std::uint16_t a, std::uint16_t b) { return lowerNames[a] < lowerNames[b]; });
    // Record 0 goes last rather than being sorted with the file's names.
    alphabeticalIndex.push_back(0);

    LinkParents(parentKeys);
    SetShortNames(lowerNames);
    RefuseParentCycles(path);
    FillMasksAndLevels();
    // Record 1 always shows its full name, even when SetShortNames shortened it below a parent.
    structures[1].shortName = structures[1].name;
}

void BrainOntology::LinkParents(const std::vector<ParentKey>& parentKeys)
{
    for (std::size_t i = 1; i < structures.size(); ++i) {
        BrainStructure* parent = nullptr;
        // A parent id takes precedence over an acronym. Record 0 is not in idMap, so id 0 cannot
        // name it. An unknown parent leaves the record without one, and outside the tree below
        // record 1.
        if (parentKeys[i].id != 0) {
            auto found = idMap.find(parentKeys[i].id);
            parent = found == idMap.end() ? nullptr : found->second;
        } else if (!parentKeys[i].acronym.empty()) {
            auto found = acronymMap.find(parentKeys[i].acronym);
            parent = found == acronymMap.end() ? nullptr : found->second;
        }
        if (parent) {
            structures[i].parent = parent;
            parent->children.push_back(&structures[i]);
        }
    }
}

void BrainOntology::SetShortNames(const std::vector<std::string>& lowerNames)
{
    for (std::size_t i = 1; i < structures.size(); ++i) {
        BrainStructure& record = structures[i];
        record.shortName = record.name;
        if (!record.parent)
            continue;
        const std::string& prefix = lowerNames[static_cast<std::size_t>(record.parent->index)];
        const std::string& lower = lowerNames[i];
        // The prefix test ignores case, but the cut is taken from the original name. For example,
        // parent "Cortex" and child "Cortex, layer 1" give "layer 1", with the prefix length 6
        // plus 2.
        if (lower.size() >= prefix.size() + 2 && lower.compare(0, prefix.size(), prefix) == 0 &&
            lower.compare(prefix.size(), 2, ", ") == 0)
            record.shortName = record.name.substr(prefix.size() + 2);
    }
}

// A cycle would make the mask walk and every walk up the ancestors endless.
void BrainOntology::RefuseParentCycles(const std::string& path) const
{
    enum : std::uint8_t { kUnseen, kOnChain, kEndsWell };
    std::vector<std::uint8_t> state(structures.size(), kUnseen);
    // Each start climbs through unseen records, marking them as on the chain. Reaching a record
    // already on this chain means a loop, as in 2 -> 3 -> 2. Otherwise the chain is marked as
    // ending well, so no record is climbed twice and the pass is linear.
    for (std::size_t start = 1; start < structures.size(); ++start) {
        const BrainStructure* record = &structures[start];
        while (record && state[static_cast<std::size_t>(record->index)] == kUnseen) {
            state[static_cast<std::size_t>(record->index)] = kOnChain;
            record = record->parent;
        }
        if (record && state[static_cast<std::size_t>(record->index)] == kOnChain)
            throw OntologyFileError("Ontology file has a cycle in its structure hierarchy: %1%", path);
        for (record = &structures[start]; record && state[static_cast<std::size_t>(record->index)] == kOnChain;
             record = record->parent)
            state[static_cast<std::size_t>(record->index)] = kEndsWell;
    }
}

// Walks the tree below record 1 without recursion, so a deep hierarchy cannot
// exhaust the stack. Only its records get their own bit; the subtree and
// children masks follow from those on demand.
void BrainOntology::FillMasksAndLevels()
{
    std::vector<std::pair<int, int>> pending = {{1, 0}};
    while (!pending.empty()) {
        auto [index, depth] = pending.back();
        pending.pop_back();
        BrainStructure& record = structures[static_cast<std::size_t>(index)];
        record.selfMask = StructureMask::SingleBit(static_cast<unsigned>(index));
        // Only records with children get a level: depth from record 1, which is level 0. Leaves,
        // and records whose columns already gave a level of -1 or more, keep their value.
        if (!record.children.empty() && record.level < -1)
            record.level = depth;
        // Children go on a stack, so the walk is depth first. Each record is reached once, because
        // parents are unique and there are no cycles.
        for (const BrainStructure* child : record.children)
            pending.emplace_back(child->index, depth + 1);
    }
}

const BrainStructure* BrainOntology::GetStructureByIndex(unsigned i) const
{
    return &structures[i < structures.size() ? i : 0];
}

const BrainStructure* BrainOntology::GetStructureByAlphabeticalIndex(unsigned i) const
{
    return &structures[i < alphabeticalIndex.size() ? alphabeticalIndex[i] : 0];
}

const BrainStructure* BrainOntology::FindStructureById(int databaseId) const
{
    auto found = idMap.find(databaseId);
    return found == idMap.end() ? &structures[0] : found->second;
}

const BrainStructure* BrainOntology::FindStructureByAcronym(const std::string& acronym) const
{
    auto found = acronymMap.find(acronym);
    return found == acronymMap.end() ? &structures[0] : found->second;
}

// Eight times more bits than structures, so bits at N and above exist.
StructureMask BrainOntology::CreateStructureMask() const
{
    // For example, 100 structures give 101 / 8 = 12 words of 64 bits, which is 768 bits.
    return StructureMask(static_cast<std::size_t>(structureCount + 1) / 8);
}

StructureMask BrainOntology::CreateFullStructureMask() const
{
    return StructureMask(static_cast<std::size_t>(structureCount + 1) / 8, ~std::uint64_t{0});
}

StructureMask BrainOntology::GetStructuresAtLevel(int level) const
{
    // Records at the level add their own bits; a record outside the tree adds nothing, as its own
    // mask is empty.
    StructureMask mask = CreateStructureMask();
    for (const BrainStructure& record : structures) {
        if (record.level == level)
            mask |= record.selfMask;
    }
    return mask;
}

void BrainOntology::ListStructuresInSet(const StructureMask& set, std::vector<const BrainStructure*>* out) const
{
    // The output is cleared first, so it never keeps earlier results.
    out->clear();
    for (const BrainStructure& record : structures) {
        if (record.selfMask.Intersects(set))
            out->push_back(&record);
    }
}

void BrainOntology::SetHasSpatialObject(unsigned index, bool value, bool includeAncestors)
{
    if (index >= structures.size())
        return;
    for (BrainStructure* record = &structures[index]; record;) {
        record->hasSpatialObject = value;
        if (!includeAncestors || !record->parent)
            break;
        // Parent pointers are const, so each ancestor is reached again through structures, by its
        // index, to be written.
        record = &structures[static_cast<std::size_t>(record->parent->index)];
    }
}

bool BrainOntology::SetHasSpatialObjectById(int databaseId, bool value)
{
    // Unlike SetHasSpatialObject, only the record itself changes, never its ancestors.
    auto found = idMap.find(databaseId);
    if (found == idMap.end())
        return false;
    found->second->hasSpatialObject = value;
    return true;
}
