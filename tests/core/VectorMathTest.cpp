/*
 * Checks the free functions on Vector3: cross and dot products, subtraction, normalization and
 * point-to-line distance. Results are written through an output pointer that may also be one of
 * the inputs.
 */
#include "core/VectorMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// EXPECT_FLOAT_EQ allows a few units in the last place, so computed components need not match bit
// for bit.
void ExpectVector(const Vector3& actual, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
    EXPECT_FLOAT_EQ(actual.z, z);
}

TEST(VectorMath, CrossDotAndSubtractFollowTheRightHandRule)
{
    Vector3 a{1, 2, 3};
    Vector3 b{4, 5, 6};
    Vector3 out;
    Cross(a, b, &out);
    // (2*6-3*5, 3*4-1*6, 1*5-2*4) gives (-3, 6, -3).
    ExpectVector(out, -3, 6, -3);
    Cross(Vector3{1, 0, 0}, Vector3{0, 1, 0}, &out);
    ExpectVector(out, 0, 0, 1);
    EXPECT_FLOAT_EQ(Dot(a, b), 32);
    Subtract(a, b, &out);
    ExpectVector(out, -3, -3, -3);
}

TEST(VectorMath, ResultsMayOverwriteAnInput)
{
    Vector3 a{1, 2, 3};
    // The output is also the first input, so Cross must read every component before it writes any.
    Cross(a, Vector3{4, 5, 6}, &a);
    ExpectVector(a, -3, 6, -3);
    Vector3 b{4, 5, 6};
    Subtract(Vector3{1, 1, 1}, b, &b);
    ExpectVector(b, -3, -4, -5);
}

TEST(VectorMath, NormalizeLeavesTheZeroVectorAndScalesOthersToUnitLength)
{
    Vector3 v{3, 0, -4};
    Normalize(&v);
    ExpectVector(v, 0.6f, 0, -0.8f);
    Vector3 zero;
    Normalize(&zero);
    ExpectVector(zero, 0, 0, 0);

    Vector3 out;
    CrossNormalized(Vector3{2, 0, 0}, Vector3{0, 0, 5}, &out);
    ExpectVector(out, 0, -1, 0);
    // Parallel inputs have a zero cross product, and normalizing leaves it at zero.
    CrossNormalized(Vector3{1, 2, 3}, Vector3{2, 4, 6}, &out);
    ExpectVector(out, 0, 0, 0);
}

TEST(VectorMath, PointLineDistanceMeasuresAcrossTheLine)
{
    Vector3 origin{1, 1, 0};
    Vector3 direction{1, 0, 0};
    // The line runs through (1,1,0) along x; the point is 3 off in y and 4 off in z, so the
    // distance is 5.
    EXPECT_FLOAT_EQ(PointLineDistance(origin, direction, Vector3{-7, 4, 4}), 5);
    EXPECT_FLOAT_EQ(PointLineDistance(origin, direction, Vector3{9, 1, 0}), 0);
    float diagonal = std::sqrt(0.5f);
    EXPECT_NEAR(PointLineDistance(Vector3{}, Vector3{diagonal, diagonal, 0}, Vector3{1, 0, 0}), diagonal, 1e-6);
}

}
