/*
 * Tests the 4x4 float matrix helpers: the identity default, multiplication and vector transform,
 * inversion (with row exchange and with failure on singular or non-finite input), and Unproject
 * from window coordinates. MatrixOf fills the sixteen elements in the order given, and
 * ExpectMatrixNear compares them one by one within a tolerance. The tests expect outputs that
 * alias inputs to work, failed calls to return false, and a failed Unproject to leave its outputs
 * as they were.
 */
#include "core/MatrixMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

Matrix4 MatrixOf(std::initializer_list<float> values)
{
    // Values beyond those given keep the default matrix's identity entries.
    Matrix4 matrix;
    int index = 0;
    for (float value : values)
        matrix.m[index++] = value;
    return matrix;
}

void ExpectMatrixNear(const Matrix4& actual, const Matrix4& expected, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

TEST(MatrixMath, DefaultMatrixIsTheIdentity)
{
    ExpectMatrixNear(Matrix4(), MatrixOf({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), 0);
}

TEST(MatrixMath, MultiplyIsTheRowMajorProductEvenInPlace)
{
    Matrix4 a = MatrixOf({1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1});
    Matrix4 b = MatrixOf({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1});
    // Row 0 of a is (1,2,0,0), so row 0 of the product is 1 × (row 0 of b) + 2 × (row 1 of b) =
    // (2,1,0,0). Row 3 of a gives 3 × (0,1,0,0) + (0,0,0,1) = (0,3,0,1).
    Matrix4 expected = MatrixOf({2, 1, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 3, 0, 1});
    Matrix4 out;
    MultiplyMatrix(a, b, &out);
    ExpectMatrixNear(out, expected, 0);
    // The output is also the first input, so MultiplyMatrix must read all of a before it
    // overwrites any element.
    MultiplyMatrix(a, b, &a);
    ExpectMatrixNear(a, expected, 0);

    float v[4] = {1, 2, 3, 1};
    // b swaps x and y and doubles z, so (1,2,3,1) becomes (2,1,6,1), with the same array used as
    // source and destination.
    TransformVector4(b, v, v);
    EXPECT_FLOAT_EQ(v[0], 2);
    EXPECT_FLOAT_EQ(v[1], 1);
    EXPECT_FLOAT_EQ(v[2], 6);
    EXPECT_FLOAT_EQ(v[3], 1);
}

TEST(MatrixMath, InvertGivesTheInverseAndSwapsRowsForAZeroDiagonal)
{
    Matrix4 out;
    ASSERT_TRUE(InvertMatrix(Matrix4(), &out));
    ExpectMatrixNear(out, Matrix4(), 0);

    // The exchange matrix has a zero in its first diagonal element, so elimination must swap rows.
    // The matrix is its own inverse.
    Matrix4 exchange = MatrixOf({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    ASSERT_TRUE(InvertMatrix(exchange, &out));
    ExpectMatrixNear(out, exchange, 0);

    // This general matrix is checked by multiplying it by its inverse and expecting the identity
    // within 1e-5.
    Matrix4 transform = MatrixOf({2, 0.5f, 0, 10, 0, 0, 3, -4, 0.25f, 4, 0, 7, 0, 0, 0, 1});
    ASSERT_TRUE(InvertMatrix(transform, &out));
    Matrix4 product;
    MultiplyMatrix(transform, out, &product);
    ExpectMatrixNear(product, Matrix4(), 1e-5f);
}

TEST(MatrixMath, InvertRefusesSingularAndNonFiniteMatrices)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // In order: a row of zeros, row 1 equal to twice row 0, a NaN, and an infinity.
    const Matrix4 cases[] = {
        MatrixOf({1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 0, 0, 0, 1}),
        MatrixOf({1, 2, 0, 0, 2, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
        MatrixOf({nan, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
        MatrixOf({1, 0, 0, infinity, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
    };
    for (const Matrix4& matrix : cases) {
        Matrix4 out = MatrixOf({7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
        EXPECT_FALSE(InvertMatrix(matrix, &out));
    }
}

TEST(MatrixMath, UnprojectMapsWindowCoordinatesThroughTheInverse)
{
    const int viewport[4] = {10, 20, 200, 100};
    float x = 9, y = 9, z = 9;
    // (110,70) is the centre of the viewport (10 + 200/2, 20 + 100/2), and depth 0.5 maps to
    // device z 0, so the identity gives the origin.
    ASSERT_TRUE(Unproject(110, 70, 0.5f, Matrix4(), viewport, &x, &y, &z));
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(y, 0);
    EXPECT_FLOAT_EQ(z, 0);

    // Column-major: scale x by 4, move y by 3, w = 2.
    Matrix4 inverse = MatrixOf({4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 3, 0, 2});
    // Device coordinates are x = 2(210-10)/200 - 1 = 1, y = 2(120-20)/100 - 1 = 1 and z = 2·1 - 1
    // = 1. Summing the four columns gives (4,4,1,2), and dividing by w = 2 gives (2,2,0.5).
    ASSERT_TRUE(Unproject(210, 120, 1, inverse, viewport, &x, &y, &z));
    EXPECT_FLOAT_EQ(x, 2);
    EXPECT_FLOAT_EQ(y, 2);
    EXPECT_FLOAT_EQ(z, 0.5f);
}

TEST(MatrixMath, UnprojectWithoutAFiniteImageLeavesTheOutputs)
{
    const int viewport[4] = {0, 0, 100, 100};
    // The centre of the viewport maps to (0,0,0,1), and with m[15] at zero the resulting w is 0,
    // so nothing can be divided by it.
    Matrix4 noW = Matrix4();
    noW.m[15] = 0;
    Matrix4 withNan = Matrix4();
    // With y at 60 the device y is 0.2, so the NaN in m[4] is multiplied by a nonzero value and
    // reaches the result.
    withNan.m[4] = std::numeric_limits<float>::quiet_NaN();
    // A zero-width viewport leaves no window range to map x from.
    const int emptyViewport[4] = {0, 0, 0, 100};

    float x = 9, y = 8, z = 7;
    EXPECT_FALSE(Unproject(50, 50, 0.5f, noW, viewport, &x, &y, &z));
    EXPECT_FALSE(Unproject(50, 60, 0.5f, withNan, viewport, &x, &y, &z));
    EXPECT_FALSE(Unproject(50, 50, 0.5f, Matrix4(), emptyViewport, &x, &y, &z));
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(z, 7);
}

}
