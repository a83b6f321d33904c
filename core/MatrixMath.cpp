/*
 * Row-major 4 x 4 arithmetic on Matrix4: products, matrix-vector transforms, Gauss-Jordan
 * inversion and unprojection. MultiplyMatrix and TransformVector4 build their result in a local
 * before copying it out, so the output may alias an input. Unproject reads its inverse in OpenGL
 * column order; InvertMatrix works in either order.
 */
#include "core/MatrixMath.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

bool IsFinite(const Matrix4& matrix)
{
    return std::all_of(std::begin(matrix.m), std::end(matrix.m), [](float value) { return std::isfinite(value); });
}

void SwapRows(float* matrix, int first, int second)
{
    std::swap_ranges(matrix + 4 * first, matrix + 4 * first + 4, matrix + 4 * second);
}

}

void MultiplyMatrix(const Matrix4& a, const Matrix4& b, Matrix4* out)
{
    Matrix4 product;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[4 * i + k] * b.m[4 * k + j];
            product.m[4 * i + j] = sum;
        }
    }
    *out = product;
}

void TransformVector4(const Matrix4& m, const float v[4], float out[4])
{
    float result[4];
    for (int i = 0; i < 4; ++i)
        result[i] = m.m[4 * i] * v[0] + m.m[4 * i + 1] * v[1] + m.m[4 * i + 2] * v[2] + m.m[4 * i + 3] * v[3];
    std::copy(result, result + 4, out);
}

// Gauss-Jordan elimination. A column's pivot is the last row below the
// diagonal whose element is larger than the diagonal's: any non-zero pivot
// would do in exact arithmetic, a larger one keeps the rounding small.
bool InvertMatrix(const Matrix4& m, Matrix4* out)
{
    Matrix4 work = m;
    Matrix4 inverse;
    float* a = work.m;
    float* b = inverse.m;
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r) {
            if (std::fabs(a[4 * r + c]) > std::fabs(a[4 * c + c]))
                pivot = r;
        }
        if (pivot != c) {
            SwapRows(a, c, pivot);
            SwapRows(b, c, pivot);
        }
        float diagonal = a[4 * c + c];
        // A zero here means every entry from the diagonal down in this column is zero, since any
        // non-zero one would have been taken as pivot. The matrix is then singular.
        if (diagonal == 0)
            return false;
        for (int k = 0; k < 4; ++k) {
            a[4 * c + k] /= diagonal;
            b[4 * c + k] /= diagonal;
        }
        // Clearing the column above as well as below the diagonal reduces a to the identity, so
        // the same row steps on b, which began as the identity, produce the inverse.
        for (int j = 0; j < 4; ++j) {
            if (j == c)
                continue;
            float t = a[4 * j + c];
            for (int k = 0; k < 4; ++k) {
                a[4 * j + k] -= t * a[4 * c + k];
                b[4 * j + k] -= t * b[4 * c + k];
            }
        }
    }
    // A tiny diagonal can overflow the result to infinity. NaN input gets past the zero test,
    // since NaN == 0 is false, and is caught here.
    if (!IsFinite(inverse))
        return false;
    *out = inverse;
    return true;
}

bool Unproject(float winX, float winY, float winZ, const Matrix4& inverse, const int viewport[4], float* x, float* y, float* z)
{
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return false;
    const float* m = inverse.m;
    // Maps window coordinates to normalised device coordinates in [-1, 1]. With viewport 0, 0,
    // 800, 600, winX 400 gives 0 and winY 0 gives -1, and winZ 0..1 becomes -1..1.
    float nx = (winX - viewport[0]) / viewport[2] * 2 - 1;
    float ny = (winY - viewport[1]) / viewport[3] * 2 - 1;
    float nz = winZ * 2 - 1;
    // The matrix is read column-major, so m[3], m[7], m[11] and m[15] form the bottom row, which
    // gives the w that the other rows are divided by.
    float w = m[3] * nx + m[7] * ny + m[11] * nz + m[15];
    if (w == 0)
        return false;
    float rx = (m[0] * nx + m[4] * ny + m[8] * nz + m[12]) / w;
    float ry = (m[1] * nx + m[5] * ny + m[9] * nz + m[13]) / w;
    float rz = (m[2] * nx + m[6] * ny + m[10] * nz + m[14]) / w;
    if (!std::isfinite(rx) || !std::isfinite(ry) || !std::isfinite(rz))
        return false;
    *x = rx;
    *y = ry;
    *z = rz;
    return true;
}
