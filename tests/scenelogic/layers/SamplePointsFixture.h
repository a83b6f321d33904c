#pragma once

#include "../MeshSetFixture.h"
#include "../SceneFakes.h"

#include "atlas/SamplePoint.h"
#include "data/BrainExpressionModel.h"

#include <optional>
#include <vector>

// Sample points in the demo atlas with view voxels 25 units wide and the
// sample-point record (database id 10000) in its ontology, switched on; the
// clipping box is the whole volume of 33 x 20 x 28 voxels.
class PointSetTest : public MeshSetTest
{
protected:
    PointSetTest();

    // A point of `volume`; 4.18879 is a sphere of radius 1 (1000 units),
    // 40 voxels.
    SamplePoint Point(float x, float y, float z, const char* acronym, float volume = 4.18879f) const;
    std::vector<SamplePoint>& Points() const;

    std::optional<BrainExpressionModel> model;
    const BrainStructure* samplesRecord = nullptr;
    FakeSceneRenderer renderer{64, 64, nullptr};
    FakeSpaceScene view{&renderer, nullptr};
};
