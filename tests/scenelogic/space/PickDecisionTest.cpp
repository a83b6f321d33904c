/*
 * Tests the rule that decides what a click in the 3D view picks, from how far along the ray each
 * kind of object was hit. It also tests whether a volume hit is the nearest, and whether a seed
 * point lies inside the volume. Each case builds a PickHits with Hits and compares the chosen
 * target with the one expected, printing the case text on failure.
 */
#include "scene/space/PickDecision.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

// FLT_MAX marks a kind of object the ray did not hit, so it is farther than any real distance.
constexpr float Miss = FLT_MAX;

struct PickCase
{
    const char* what;
    PickHits hits;
    PickTarget expected;
};

// Fills every PickHits field in one call so each case stays on one row; translucent defaults to
// false, so only the translucent case names it. Rows pass axis or face -1 together with Miss.
PickHits Hits(float slice, int axis, float box, int face, float sample, bool sampleFound, float mesh,
              bool structureFound, bool translucent = false)
{
    PickHits hits;
    hits.slice = slice;
    hits.sliceAxis = axis;
    hits.box = box;
    hits.boxFace = face;
    hits.sample = sample;
    hits.sampleFound = sampleFound;
    hits.mesh = mesh;
    hits.structureFound = structureFound;
    hits.translucent = translucent;
    return hits;
}

// The rows pin down ties and special rules. A box face wins only when strictly nearer than the
// slice (3 against 3 gives the slice) and ignores nearer samples. A slice loses a tie with a
// sample. A surface hit at 2 with no sample found still hides a slice at 4 and gives Nothing. An
// opaque mesh at 5 beats a sample at 6, but the same hits marked translucent give the sample.
TEST(PickDecision, NearestObjectByItsOwnRules)
{
    const PickCase cases[] = {
        {"nothing hit", Hits(Miss, -1, Miss, -1, Miss, false, Miss, false), PickTarget::Nothing},
        {"box face before slice and mesh", Hits(5, 0, 3, 4, Miss, false, 6, true), PickTarget::BoxFace},
        {"box face behind the mesh", Hits(Miss, -1, 7, 4, Miss, false, 6, true), PickTarget::Structure},
        {"box face level with the slice goes to the slice", Hits(3, 1, 3, 0, Miss, false, Miss, false),
         PickTarget::Slice},
        {"box face ignores samples before it", Hits(Miss, -1, 3, 2, 1, true, Miss, false), PickTarget::BoxFace},
        {"slice before sample and mesh", Hits(2, 1, Miss, -1, 4, true, 5, true), PickTarget::Slice},
        {"slice behind a sample", Hits(4, 1, Miss, -1, 2, true, 5, true), PickTarget::Sample},
        {"slice level with a sample gives the sample", Hits(2, 1, Miss, -1, 2, true, Miss, false),
         PickTarget::Sample},
        {"slice behind the mesh", Hits(6, 2, Miss, -1, Miss, false, 5, true), PickTarget::Structure},
        {"a surface hit without a sample still hides the slice", Hits(4, 1, Miss, -1, 2, false, Miss, false),
         PickTarget::Nothing},
        {"opaque: nearer sample", Hits(Miss, -1, Miss, -1, 2, true, 5, true), PickTarget::Sample},
        {"opaque: sample level with the surface", Hits(Miss, -1, Miss, -1, 5, true, 5, true), PickTarget::Sample},
        {"opaque: surface in front of the sample", Hits(Miss, -1, Miss, -1, 6, true, 5, true),
         PickTarget::Structure},
        {"translucent: sample behind the surface", Hits(Miss, -1, Miss, -1, 6, true, 5, true, true),
         PickTarget::Sample},
        {"sample alone", Hits(Miss, -1, Miss, -1, 6, true, Miss, false), PickTarget::Sample},
        {"structure alone", Hits(Miss, -1, Miss, -1, Miss, false, 5, true), PickTarget::Structure},
    };
    for (const PickCase& c : cases)
        EXPECT_EQ(ChoosePickTarget(c.hits), c.expected) << c.what;
}

// Window depths 0 and 1 are both rejected, so only a depth strictly between them can win. Against
// a sample at 10, distance 10 loses, so a tie goes to the sample. Against a mesh at 10, 9 wins and
// 11 loses. The last row fails with depth 0.2 because distance 50 is behind the sample at 10.
TEST(PickDecision, VolumeWinsOnlyInsideTheDepthRangeAndBeforeOtherHits)
{
    const PickHits none = Hits(Miss, -1, Miss, -1, Miss, false, Miss, false);
    const PickHits sampleAt10 = Hits(Miss, -1, Miss, -1, 10, true, Miss, false);
    const PickHits meshAt10 = Hits(Miss, -1, Miss, -1, Miss, false, 10, true);
    // The hits member is a reference to the three PickHits constants above, which live until the
    // end of the test.
    struct
    {
        float depth;
        float distance;
        const PickHits& hits;
        bool expected;
    } cases[] = {
        {0.5f, 20, none, true},
        {0.0f, 20, none, false},
        {1.0f, 20, none, false},
        {0.5f, 9, sampleAt10, true},
        {0.5f, 10, sampleAt10, false},
        {0.5f, 9, meshAt10, true},
        {0.5f, 11, meshAt10, false},
        // A window depth under 1 but a point far along the ray: the two
        // scales are not confused.
        {0.2f, 50, sampleAt10, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsVolumeHitNearest(c.depth, c.distance, c.hits), c.expected) << c.depth << " " << c.distance;
}

// Each coordinate must lie strictly between 0 and its dimension: 0 on the low face and 30 on the z
// face of 30 both fail, and a NaN coordinate must be rejected too.
TEST(PickDecision, SeedPlacedOnlyStrictlyInsideTheVolume)
{
    const unsigned dimensions[3] = {10, 20, 30};
    const float inside[3] = {0.01f, 19.9f, 15};
    const float onLowFace[3] = {0, 5, 5};
    const float onHighFace[3] = {5, 5, 30};
    const float outside[3] = {5, -1, 5};
    const float notANumber[3] = {5, 5, NAN};
    EXPECT_TRUE(IsInsideVolume(inside, dimensions));
    EXPECT_FALSE(IsInsideVolume(onLowFace, dimensions));
    EXPECT_FALSE(IsInsideVolume(onHighFace, dimensions));
    EXPECT_FALSE(IsInsideVolume(outside, dimensions));
    EXPECT_FALSE(IsInsideVolume(notANumber, dimensions));
}

}
