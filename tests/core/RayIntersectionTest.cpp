#include "core/RayIntersection.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

namespace {

const Vector3 kC0{0, 0, 0};
const Vector3 kC1{1, 0, 0};
const Vector3 kC2{0, 1, 0};
const Vector3 kDown{0, 0, -1};

TEST(RayIntersection, TriangleHitsInsideAndOnEdgesAndMissesOutside)
{
    struct Case
    {
        Vector3 origin;
        float t;
    };
    const Case cases[] = {
        {{0.25f, 0.25f, 2}, 2},
        {{0, 0.5f, 1}, 1},             // on the edge c0-c2, u = 0
        {{0.5f, 0.5f, 1}, 1},          // on the edge c1-c2, u + v = 1
        {{0.2f, 0.2f, -3}, -3},        // behind the origin
        {{0.75f, 0.75f, 1}, FLT_MAX},  // beyond the long edge
        {{-0.1f, 0.5f, 1}, FLT_MAX},
        {{0.5f, -0.1f, 1}, FLT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(IntersectRayTriangle(c.origin, kDown, kC0, kC1, kC2), c.t)
            << c.origin.x << ", " << c.origin.y << ", " << c.origin.z;
    }
}

TEST(RayIntersection, ParallelAndNanRaysMiss)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(IntersectRayTriangle(Vector3{-1, 0.2f, 0}, Vector3{1, 0, 0}, kC0, kC1, kC2), FLT_MAX);
    EXPECT_EQ(IntersectRayTriangle(Vector3{0.2f, 0.2f, nan}, kDown, kC0, kC1, kC2), FLT_MAX);
    EXPECT_EQ(IntersectRayTriangle(Vector3{0.2f, 0.2f, 1}, kDown, kC0, Vector3{nan, 0, 0}, kC2), FLT_MAX);
}

TEST(RayIntersection, QuadTakesTheNearerOfItsTriangles)
{
    const Vector3 q0{0, 0, 0}, q1{2, 0, 0}, q2{2, 2, 0}, q3{0, 2, 0};
    EXPECT_FLOAT_EQ(IntersectRayQuad(Vector3{1.01f, 0.99f, 4}, kDown, q0, q1, q2, q3), 4);
    EXPECT_FLOAT_EQ(IntersectRayQuad(Vector3{0.99f, 1.01f, 4}, kDown, q0, q1, q2, q3), 4);
    EXPECT_EQ(IntersectRayQuad(Vector3{3, 1, 4}, kDown, q0, q1, q2, q3), FLT_MAX);

    // A twisted quad whose second triangle lies over the first, nearer to
    // the ray's origin.
    const Vector3 lifted{1.5f, 0.2f, 1};
    const Vector3 origin{1.2f, 0.5f, 4};
    float under = IntersectRayTriangle(origin, kDown, q0, q1, q2);
    float over = IntersectRayTriangle(origin, kDown, q0, q2, lifted);
    ASSERT_LT(over, under);
    EXPECT_EQ(IntersectRayQuad(origin, kDown, q0, q1, q2, lifted), over);
    EXPECT_EQ(IntersectRayQuad(origin, kDown, q0, q2, lifted, q1), over);
}

TEST(RayIntersection, LineMeetsBoxBothWaysAndLeavesOddLinesToTheExactTests)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Vector3 low{0, 0, 0}, high{1, 2, 3};
    struct
    {
        Vector3 origin;
        Vector3 direction;
        bool meets;
    } cases[] = {
        {{0.5f, 1, 10}, kDown, true},
        {{0.5f, 1, -10}, kDown, true},   // the box behind the origin
        {{1.5f, 1, 10}, kDown, false},   // beside it, parallel to z
        {{1, 2, 10}, kDown, true},       // down an edge
        {{-1, -1, -1}, {1, 1, 1}, true}, // through a corner diagonal
        {{-1, 5, 0}, {1, 0, 0}, false},  // parallel to x, above it
        {{2, 0, 0}, {-1, 3, 0}, false},  // crossing its plane outside it
        {{0.5f, 1, nan}, kDown, true},
        {{0.5f, 1, 10}, {0, inf, -1}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineMeetsBox(c.origin, c.direction, low, high), c.meets)
            << c.origin.x << " " << c.origin.y << " " << c.origin.z;
}

}
