/*
 * Keeps the probe, the current data set, the seed and the structure selections consistent with one
 * another. SetProbe makes the probed data set current and moves the seed to the probed point as
 * fractions of its space, or parks and hides the seed when no point lies inside. SetCurrentGene
 * may then probe a stored microarray sample again, and the structure setters may drop the probe,
 * the highlight or the seed's visibility. Any step may notify listeners that delete the model, so
 * each continuation after a notification first checks a weak pointer to the model's lifetime
 * token.
 */
#include "data/BrainExpressionModel.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/PseudoStructureIds.h"
#include "core/FloatLimits.h"
#include "data/BrainExpressionModelListener.h"
#include "data/Expressor.h"
#include "data/GeneExpression.h"
#include "data/MicroarrayExpression.h"

#include <algorithm>
#include <set>

namespace {

// Pseudo-structures of the ontology that stand for the seed-based layers:
// drawing either of them shows the seed.
constexpr int kSeedLayerStructureIds[] = {kSeedOverlayStructureId, kProjectionMapStructureId};
// Structures of the human atlas that its default selection leaves out and
// its basic selection adds.
constexpr int kHumanOptionalStructureIds[] = {1001, 1002, 1003, 1004, 1005};
constexpr int kHumanSurfaceStructureId = 4697;

// Atlas ids whose default and basic selections are levels of the ontology.
constexpr int kProjectionAtlasIds[] = {310, 378};
constexpr int kDevelopingAtlasId = 350;

// An expressor counts as expressing above this density.
constexpr float kExpressingDensity = 0.25f;

bool IsProjectionAtlas(const Atlas* atlas)
{
    // A linear search of the short id list by the atlas's id.
    return std::find(std::begin(kProjectionAtlasIds), std::end(kProjectionAtlasIds), atlas->GetId())
           != std::end(kProjectionAtlasIds);
}

// The human atlas's optional structures that have an annotation, merged into
// or cleared from the mask.
void MergeHumanOptionalStructures(const BrainOntology* ontology, StructureMask& mask, bool set)
{
    for (int id : kHumanOptionalStructureIds) {
        // Each listed id is expected to be in the ontology: the result is dereferenced without a
        // null check.
        const BrainStructure* structure = ontology->FindStructureById(id);
        // A structure with annotation id 0 is left as the mask already has it.
        if (structure->annotationId != 0)
            mask.Merge(structure->selfMask, set);
    }
}

}

void BrainExpressionModel::SetProbe(GeneExpression* dataSet, AtlasSpace* space, Expressor* expressor, bool notify)
{
    // The data set is compared with the current one, not the probed one, so a repeat of the
    // current probe returns before anything is stored or told.
    if (dataSet == currentGene && expressor == probeExpressor && space == probeSpace)
        return;
    probeSpace = space;
    probeExpressor = expressor;
    probeGene = dataSet;
    // Taken before the first call that can notify; it expires with the model's lifetime token, so
    // every later step can tell whether a listener deleted the model.
    std::weak_ptr<char> alive = lifetime;
    bool seedPlaced = false;
    if (dataSet && space && expressor) {
        // Taken before the data set becomes current: making a microarray
        // data set current probes the stored sample again, which must be
        // this one and not the sample probed before.
        if (auto* microarray = dynamic_cast<MicroarrayExpression*>(dataSet)) {
            probeSampleKey = microarray->GetSampleKey(expressor->id, space);
            probeSampleSpace = space;
        }
        // Always notifies, whatever notify says. It can also call SetProbe again for a microarray
        // set; because the key was just taken from this expressor, that call is expected to find
        // the same expressor and stop.
        SetCurrentGene(dataSet, true);
        if (alive.expired())
            return;
        float position[3];
        dataSet->GetExpressorPosition(expressor, space, position);
        const unsigned* dimensions = space->GetDimensions();
        bool inside = true;
        for (int axis = 0; axis < 3; ++axis)
            inside = inside && position[axis] > 0.0f && position[axis] < static_cast<float>(dimensions[axis]);
        if (inside) {
            float seed[3];
            for (int axis = 0; axis < 3; ++axis)
                seed[axis] = position[axis] / static_cast<float>(dimensions[axis]);
            SetSeed(seed, space, notify);
            if (alive.expired())
                return;
            seedPlaced = true;
        }
    }
    if (!seedPlaced) {
        // SetSeed clamps each -1 to 0 and stores no seed space. It also shows a hidden seed, so
        // the seed is hidden again straight after, and listeners may see it shown and then hidden.
        const float nowhere[3] = {-1.0f, -1.0f, -1.0f};
        SetSeed(nowhere, nullptr, notify);
        if (alive.expired())
            return;
        SetSeedVisible(false, notify);
        if (alive.expired())
            return;
    }
    // Sent last, after the current data set and the seed changes have been told.
    if (notify)
        NotifyListeners(kEventProbeChanged, 0);
}

void BrainExpressionModel::SetCurrentGene(GeneExpression* dataSet, bool notify)
{
    if (dataSet == currentGene)
        return;
    currentGene = dataSet;
    if (notify) {
        std::weak_ptr<char> alive = lifetime;
        NotifyListeners(kEventCurrentGeneChanged, 0);
        if (alive.expired())
            return;
    }
    // Switching between the probes of the human atlas keeps the probed
    // sample.
    if (!atlas->IsHumanAtlas() || !dataSet || probeSampleKey == 0 || !probeSampleSpace)
        return;
    auto* microarray = dynamic_cast<MicroarrayExpression*>(dataSet);
    if (!microarray)
        return;
    // The stored sample's id is looked up in the stored space of the new data set. A sample it
    // lacks gives a null expressor, and SetProbe then parks and hides the seed. Probing again is
    // skipped when the lookup yields the expressor already probed.
    Expressor* sample =
        microarray->FindExpressor(microarray->FindExpressorId(probeSampleKey, probeSampleSpace), probeSampleSpace);
    if (sample != probeExpressor)
        SetProbe(microarray, probeSampleSpace, sample, notify);
}

void BrainExpressionModel::SetSeed(const float position[3], AtlasSpace* space, bool notify)
{
    for (std::size_t axis = 0; axis < 3; ++axis)
        seedPosition[axis] = ClampFloat(position[axis], 0.0f, 1.0f);
    seedSpace = space;
    // Moving the seed also shows it, and the visibility change is told before the move.
    if (!seedVisible) {
        std::weak_ptr<char> alive = lifetime;
        SetSeedVisible(true, notify);
        if (alive.expired())
            return;
    }
    if (notify)
        NotifyListeners(kEventSeedChanged, 0);
}

void BrainExpressionModel::SetSeedVisible(bool visible, bool notify)
{
    if (seedVisible == visible)
        return;
    seedVisible = visible;
    if (notify)
        NotifyListeners(kEventSeedChanged, visible ? 1 : 0);
}

int BrainExpressionModel::GetProbeGeneIndex() const
{
    // -1 also when the probed data set is no longer among the loaded ones.
    if (!probeGene)
        return -1;
    for (std::size_t i = 0; i < dataSets.size(); ++i) {
        if (dataSets[i].get() == probeGene)
            return static_cast<int>(i);
    }
    return -1;
}

bool BrainExpressionModel::GetProbeUrl(std::string* url) const
{
    // Cleared first, so without a probe the result is an empty string and false.
    url->clear();
    if (probeExpressor && probeGene)
        *url = probeGene->GetProbeUrl(*this);
    return !url->empty();
}

void BrainExpressionModel::SetExpressionFilter(const StructureMask& mask, bool notify)
{
    // Stored and told without an equality check.
    expressionFilter = mask;
    if (notify) {
        std::weak_ptr<char> alive = lifetime;
        NotifyListeners(kEventExpressionFilterChanged, 0);
        if (alive.expired())
            return;
    }
    // A probed point whose structure lies outside the new filter is dropped, always with
    // notification; a point with no structure keeps the probe.
    if (probeExpressor && probeExpressor->structure && !expressionFilter.Intersects(probeExpressor->structure->selfMask))
        SetProbe(nullptr, nullptr, nullptr, true);
}

void BrainExpressionModel::SetAtlasStructures(const StructureMask& mask, bool notify)
{
    atlasStructures = mask;
    std::weak_ptr<char> alive = lifetime;
    if (notify) {
        NotifyListeners(kEventAtlasStructuresChanged, 0);
        if (alive.expired())
            return;
    }
    // A structure picked on a visible section stays highlighted.
    bool sectionVisible = std::find(mprPlaneVisible.begin(), mprPlaneVisible.end(), true) != mprPlaneVisible.end();
    // The highlight is cleared, with notification, only when it left the selection and no section
    // plane is shown.
    if (highlightedStructure && !atlasStructures.Intersects(highlightedStructure->selfMask) && !sectionVisible) {
        SetHighlightedStructure(nullptr, true);
        if (alive.expired())
            return;
    }
    const BrainOntology* ontology = atlas->GetOntology();
    bool seedLayers = false;
    for (int id : kSeedLayerStructureIds)
        seedLayers = seedLayers || atlasStructures.Intersects(ontology->FindStructureById(id)->selfMask);
    // With only one space in the atlas, a seed that has no space is given that space when a seed
    // layer is selected.
    if (seedLayers && !seedSpace && atlas->GetSpaceCount() == 1)
        seedSpace = atlas->GetSpace(0);
    // Always notifies, ignoring notify: the seed is shown exactly when a seed layer is selected.
    SetSeedVisible(seedLayers, true);
}

void BrainExpressionModel::SetHighlightedStructure(const BrainStructure* structure, bool notify)
{
    if (highlightedStructure == structure)
        return;
    highlightedStructure = structure;
    if (notify)
        NotifyListeners(kEventHighlightedStructureChanged, 0);
}

void BrainExpressionModel::SelectStructuresOfGenes(const int* indices, int count)
{
    // Starts from an empty selection, so structures selected before are dropped.
    std::fill(atlasStructures.words.begin(), atlasStructures.words.end(), 0);
    // Each structure's mask is merged once, however many points lie in it.
    std::set<const BrainStructure*> expressing;
    // Null indices or a count of 0 leave the selection empty; an out-of-range index gives a null
    // data set and is skipped.
    for (int i = 0; indices && i < count; ++i) {
        GeneExpression* dataSet = GetGene(indices[i]);
        std::vector<Expressor>* table = dataSet ? dataSet->GetExpressors(nullptr) : nullptr;
        if (!table)
            continue;
        for (const Expressor& point : *table) {
            // Only points strictly above the density of 0.25 that lie in a structure count.
            if (point.density > kExpressingDensity && point.structure)
                expressing.insert(point.structure);
        }
    }
    for (const BrainStructure* structure : expressing)
        atlasStructures |= structure->selfMask;
    // The mask is assigned directly, not through SetAtlasStructures, so the highlight and seed
    // checks do not run; the change is told once.
    NotifyListeners(kEventAtlasStructuresChanged, 0);
}

void BrainExpressionModel::SelectDefaultStructures()
{
    const BrainOntology* ontology = atlas->GetOntology();
    if (IsProjectionAtlas(atlas)) {
        // Assigned directly: the highlight and seed-visibility checks of SetAtlasStructures do not
        // run on this branch.
        atlasStructures = ontology->GetStructuresAtLevel(200);
    } else if (atlas->GetId() == kDevelopingAtlasId) {
        atlasStructures = ontology->GetStructuresAtLevel(5);
    } else {
        // Everything but the root, and whatever is drawn already.
        StructureMask mask = ontology->CreateFullStructureMask();
        mask.Merge(ontology->GetStructureByIndex(1)->selfMask, false);
        // The current selection is kept, except that the human atlas's optional and surface
        // structures are removed next even when they were drawn.
        mask |= atlasStructures;
        if (atlas->IsHumanAtlas()) {
            MergeHumanOptionalStructures(ontology, mask, false);
            mask.Merge(ontology->FindStructureById(kHumanSurfaceStructureId)->selfMask, false);
        }
        std::weak_ptr<char> alive = lifetime;
        // SetAtlasStructures tells the listeners itself, so this branch tells them once there and
        // once more at the end.
        SetAtlasStructures(mask, true);
        if (alive.expired())
            return;
    }
    NotifyListeners(kEventAtlasStructuresChanged, 0);
}

void BrainExpressionModel::SelectBasicStructures()
{
    const BrainOntology* ontology = atlas->GetOntology();
    if (IsProjectionAtlas(atlas)) {
        atlasStructures = ontology->GetStructuresAtLevel(100);
    } else if (atlas->IsHumanAtlas()) {
        // Starts from the current selection and only adds the optional and surface structures.
        StructureMask mask = atlasStructures;
        MergeHumanOptionalStructures(ontology, mask, true);
        mask |= ontology->FindStructureById(kHumanSurfaceStructureId)->selfMask;
        std::weak_ptr<char> alive = lifetime;
        SetAtlasStructures(mask, true);
        if (alive.expired())
            return;
    } else {
        // The fallback for every atlas that is neither a projection nor the human atlas.
        atlasStructures = ontology->GetStructuresAtLevel(1);
    }
    NotifyListeners(kEventAtlasStructuresChanged, 0);
}
