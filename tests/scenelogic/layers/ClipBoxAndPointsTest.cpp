#include "../MeshSetFixture.h"
#include "SamplePointsFixture.h"
#include "../SceneFakes.h"

#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/PointSet.h"
#include "data/BrainExpressionModel.h"
#include "scene/layers/CuttingPlaneRenderer.h"
#include "scene/layers/PointSetRenderer.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

// The demo atlas's 33 x 20 x 28 view voxels with the clipping box from
// voxel 8.25 to 24.75 along x (a quarter to three quarters) and the whole
// volume along y and z.
class ClipBoxTest : public MeshSetTest
{
protected:
    ClipBoxTest()
    {
        for (int axis = 0; axis < 3; ++axis)
            model.SetCuttingPlane(axis, 1, false, false);
        model.SetCuttingPlane(0, 0.75f, false, false);
        model.SetCuttingPlane(0, 0.25f, true, false);
        model.SetCuttingPlanesVisible(true, false);
    }

    BrainExpressionModel model{atlas.get()};
    CuttingPlaneRenderer box{&model, Space()};
};

TEST_F(ClipBoxTest, PicksTheNearestFaceAndNothingWhileHidden)
{
    const struct
    {
        Vector3 origin;
        Vector3 direction;
        int face;
        float distance;
    } rays[] = {
        {{10, 10, -5}, {0, 0, 1}, 2, 5},        // lower z
        {{10, 10, 40}, {0, 0, -1}, 5, 12},      // upper z
        {{0, 10, 10}, {1, 0, 0}, 0, 8.25f},     // lower x
        {{30, 10, 10}, {-1, 0, 0}, 3, 5.25f},   // upper x
        {{10, 25, 10}, {0, -1, 0}, 4, 5},       // upper y
        {{2, 10, -5}, {0, 0, 1}, -1, FLT_MAX},  // beside the box
    };
    for (const auto& ray : rays)
    {
        SCOPED_TRACE(ray.face);
        int face = 7;
        EXPECT_NEAR(ray.distance, box.Pick(ray.origin, ray.direction, &face), 1e-4f);
        EXPECT_EQ(ray.face, face);
    }

    model.SetCuttingPlanesVisible(false, false);
    int face = 7;
    EXPECT_EQ(FLT_MAX, box.Pick({10, 10, -5}, {0, 0, 1}, &face));
    EXPECT_EQ(-1, face);
}

TEST_F(PointSetTest, PicksTheNearestSphereSurfaceOfThePointsShown)
{
    Points() = {Point(10, 10, 20, "ISO"), Point(10, 10, 5, "HIP", 0), Point(10, 10, 25, "HIP")};
    PointSetRenderer points(&view);
    ASSERT_EQ(3u, points.GetPointCount());
    const SamplePoint* hit = nullptr;
    const Vector3 down{0, 0, 1};

    // The volume-0 point lies nearer but is never picked.
    EXPECT_NEAR(120 - 40, points.Pick({10, 10, -100}, down, &hit), 1e-3f);
    EXPECT_EQ(&Points()[0], hit);
    // The highlight grows the glyph, not the pick.
    model->SetHighlightedStructure(Structure("ISO"), false);
    EXPECT_NEAR(120 - 40, points.Pick({10, 10, -100}, down, &hit), 1e-3f);
    // 39 voxels off the axis still passes through the sphere; 41 misses.
    EXPECT_NE(FLT_MAX, points.Pick({49, 10, -100}, down, &hit));
    EXPECT_EQ(FLT_MAX, points.Pick({51, 10, -100}, down, &hit));
    EXPECT_EQ(nullptr, hit);

    // Out of the filter: the farther point answers.
    StructureMask filter = atlas->GetOntology()->CreateStructureMask();
    filter |= Structure("HIP")->selfMask;
    model->SetExpressionFilter(filter, false);
    EXPECT_NEAR(125 - 40, points.Pick({10, 10, -100}, down, &hit), 1e-3f);
    EXPECT_EQ(&Points()[2], hit);
}

TEST_F(PointSetTest, LimitsPointsToTheBoxTheLayerSwitchAndTheCountedPoints)
{
    // Exactly on the lower x face at 8.25 voxels, and just outside it nearer
    // to the ray's origin.
    Points() = {Point(8.25f, 10, 10, "ISO"), Point(8.2f, 10, 5, "ISO")};
    PointSetRenderer points(&view);
    model->SetCuttingPlane(0, 0.75f, false, false);
    model->SetCuttingPlane(0, 0.25f, true, false);
    const SamplePoint* hit = nullptr;
    const Vector3 origin{8.25f, 10, -100};
    const Vector3 down{0, 0, 1};
    EXPECT_NEAR(110 - 40, points.Pick(origin, down, &hit), 1e-3f);
    EXPECT_EQ(&Points()[0], hit);

    // The layer is on while the atlas structures hold the sample-point record.
    model->SetAtlasStructures(atlas->GetOntology()->CreateFullStructureMask(), false);
    EXPECT_NE(FLT_MAX, points.Pick(origin, down, &hit));
    StructureMask others = atlas->GetOntology()->CreateFullStructureMask();
    others.Merge(samplesRecord->selfMask, false);
    model->SetAtlasStructures(others, false);
    EXPECT_EQ(FLT_MAX, points.Pick(origin, down, &hit));
    EXPECT_EQ(nullptr, hit);
    model->SetAtlasStructures(samplesRecord->selfMask, false);

    // Points added after the count are not looked at; points gone are not
    // read.
    Points().push_back(Point(20, 10, 2, "ISO"));
    EXPECT_NEAR(110 - 40, points.Pick(origin, down, &hit), 1e-3f);
    Points().resize(1);
    EXPECT_NEAR(110 - 40, points.Pick(origin, down, &hit), 1e-3f);
    Points().clear();
    EXPECT_EQ(FLT_MAX, points.Pick(origin, down, &hit));
}

}
