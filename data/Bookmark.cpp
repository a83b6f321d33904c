/*
 * Captures part of a BrainExpressionModel's view into a Bookmark and pushes it back. The model
 * constructor reads, through the model's getters, only the parts whose bits are set in the mask.
 * ApplyTo calls the matching setters for the same bits. Reset supplies the unset values that every
 * part not in the mask keeps, and that ApplyTo and WriteXml test for. The cutting planes are
 * applied in an order chosen from the model's current upper bound.
 */
#include "data/Bookmark.h"

#include "atlas/Atlas.h"
#include "atlas/BrainOntology.h"
#include "data/BrainExpressionModel.h"

#include <algorithm>

namespace {

// The upper bound lies below the lower one. WriteThreshold therefore writes neither bound of such
// a range, because the lower is not above 0 and the upper is negative.
constexpr Bookmark::Range kUnsetRange = {0.0f, -1.0f};

}

Bookmark::Bookmark()
{
    Reset(true);
}

Bookmark::Bookmark(const char* name, int mask)
    : name(name ? name : "")
    , settingsMask(mask)
{
    // Passing false keeps the name and mask that the initializers just set.
    Reset(false);
}

Bookmark::Bookmark(const char* name, int mask, BrainExpressionModel* model)
    : Bookmark(name, mask)
{
    // Both structure masks start as masks from this ontology, and only the parts in the mask
    // overwrite them, so the other parts never hold default-constructed masks.
    const BrainOntology* ontology = model->GetAtlas()->GetOntology();
    expressionFilter = ontology->CreateStructureMask();
    atlasStructures = ontology->CreateStructureMask();
    if (mask & kBookmarkExpressionFilter)
        expressionFilter = model->GetExpressionFilter();
    if (mask & kBookmarkAtlasStructures)
        atlasStructures = model->GetAtlasStructures();
    if (mask & kBookmarkViewAngle) {
        // The model's pointers are read for exactly four rotation values (x, y, z, w) and three
        // origin values.
        std::copy_n(model->GetRotation(), 4, rotation.begin());
        std::copy_n(model->GetOrigin(), 3, origin.begin());
    }
    if (mask & kBookmarkZoom)
        zoom = model->GetZoom();
    if (mask & kBookmarkSections) {
        for (int axis = 0; axis < 3; ++axis) {
            mprPlaneVisible[axis] = model->IsMprPlaneVisible(axis);
            // The position is taken even for a hidden plane, so a captured hidden plane keeps the
            // model's position rather than -1.
            mprPlanePositions[axis] = model->GetMprPlanePosition(axis);
        }
    }
    if (mask & kBookmarkClippingPlanes) {
        for (int axis = 0; axis < 3; ++axis)
            cuttingPlanes[axis] = {model->GetCuttingPlane(axis, true), model->GetCuttingPlane(axis, false)};
    }
    if (mask & kBookmarkThresholds) {
        model->GetExpressionLevelThreshold(levelThreshold[0], levelThreshold[1]);
        model->GetExpressionDensityThreshold(densityThreshold[0], densityThreshold[1]);
        model->GetExpressionWindow(expressionWindow[0], expressionWindow[1]);
        geneColorMode = model->GetGeneColorMode();
    }
    if (mask & kBookmarkSeed) {
        std::copy_n(model->GetSeedPosition(), 3, seedPosition.begin());
        // The bookmark keeps the pointer without owning it.
        seedSpace = model->GetSeedSpace();
    }
}

// With clearName false, the name and mask survive, so a bookmark can be blanked without losing its
// identity.
void Bookmark::Reset(bool clearName)
{
    if (clearName) {
        name.clear();
        settingsMask = 0;
    }
    rotation = {0.0f, 0.0f, 0.0f, 0.0f};
    origin = {0.0f, 0.0f, 0.0f};
    zoom = 40.0f;
    mprPlaneVisible = {false, false, false};
    mprPlanePositions = {-1.0f, -1.0f, -1.0f};
    cuttingPlanes = {kUnsetRange, kUnsetRange, kUnsetRange};
    levelThreshold = kUnsetRange;
    densityThreshold = kUnsetRange;
    expressionWindow = kUnsetRange;
    geneColorMode = 3;
    seedPosition = {-1.0f, -1.0f, -1.0f};
    seedSpace = nullptr;
}

void Bookmark::ApplyTo(BrainExpressionModel* model) const
{
    if (settingsMask & kBookmarkExpressionFilter)
        model->SetExpressionFilter(expressionFilter, true);
    if (settingsMask & kBookmarkAtlasStructures)
        model->SetAtlasStructures(atlasStructures, true);
    if (settingsMask & kBookmarkViewAngle) {
        model->SetRotation(rotation.data(), true);
        model->SetOrigin(origin.data(), true);
    }
    if (settingsMask & kBookmarkZoom)
        model->SetZoom(zoom, true);
    if (settingsMask & kBookmarkSections) {
        for (int axis = 0; axis < 3; ++axis) {
            model->SetMprPlaneVisible(axis, mprPlaneVisible[axis], true);
            // A negative position marks the plane as never captured. Its visibility is still
            // applied, but the model keeps its own position.
            if (mprPlanePositions[axis] >= 0.0f)
                model->SetMprPlanePosition(axis, mprPlanePositions[axis], true);
        }
    }
    if (settingsMask & kBookmarkClippingPlanes)
        ApplyCuttingPlanes(model);
    if (settingsMask & kBookmarkThresholds) {
        model->SetExpressionLevelThreshold(levelThreshold[0], levelThreshold[1], true);
        model->SetExpressionDensityThreshold(densityThreshold[0], densityThreshold[1], true);
        model->SetGeneColorMode(geneColorMode, true);
        model->SetExpressionWindow(expressionWindow[0], expressionWindow[1], true);
    }
    if (settingsMask & kBookmarkSeed)
        model->SetSeed(seedPosition.data(), seedSpace, true);
}

void Bookmark::ApplyCuttingPlanes(BrainExpressionModel* model) const
{
    for (int axis = 0; axis < 3; ++axis) {
        const auto [lower, upper] = cuttingPlanes[axis];
        // The model keeps each new bound clear of the other one in force, so
        // a box that moves up past the current one needs its upper bound
        // first, or the lower bound would stop under the old upper one.
        float currentUpper = model->GetCuttingPlane(axis, false);
        // For example, with a current upper bound of 0.5 and a gap g, a new lower bound of 0.6 is
        // not below 0.5 − g, so the upper bound goes first. A new lower bound of 0.2 is below it,
        // so the lower goes first. When the current upper bound is 0 or less, the lower always
        // goes first.
        bool upperFirst = currentUpper > 0.0f && !(lower < currentUpper - BrainExpressionModel::cuttingPlaneGap);
        if (upperFirst)
            model->SetCuttingPlane(axis, upper, false, true);
        model->SetCuttingPlane(axis, lower, true, true);
        if (!upperFirst)
            model->SetCuttingPlane(axis, upper, false, true);
    }
}
