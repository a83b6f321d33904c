/*
 * Builds a cubic B-spline displacement field from a transform file and evaluates it at points. The
 * constructor checks the grid keys, copies the coefficients into zero-padded arrays and records
 * whether all of them are zero. Displace then finds, on each axis, the four control points around
 * the point and their weights, and sums the 64 weighted coefficients for each component.
 */
#include "BSplineDisplacement.h"

#include "MetaFile.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr double MaxControlPoints = 4096;

// The weights of the four control points floor(u) - 1 .. floor(u) + 2.
std::array<double, 4> CubicWeights(double t)
{
    // For t = 0 the weights are 1/6, 4/6, 1/6 and 0; for any t in [0, 1) they sum to 1.
    double s = 1 - t;
    return {s * s * s / 6, (3 * t * t * t - 6 * t * t + 4) / 6, (-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6,
            t * t * t / 6};
}

}

BSplineDisplacement::BSplineDisplacement(const MetaFile& file)
{
    file.ExpectTransform("BSpline");
    std::vector<double> counts = file.Numbers("GridSize", 3);
    std::vector<double> originValues = file.Numbers("GridOrigin", 3);
    std::vector<double> spacing = file.Numbers("GridSpacing", 3);
    for (int axis = 0; axis < 3; ++axis) {
        // The negated test also refuses NaN, and a count such as 2.5 fails the floor comparison.
        if (!(counts[axis] >= 1 && counts[axis] <= MaxControlPoints) || counts[axis] != std::floor(counts[axis]))
            throw std::runtime_error("A B-spline grid size is not a count of control points.");
        if (!(spacing[axis] > 0))
            throw std::runtime_error("A B-spline grid spacing is not positive.");
        size[axis] = static_cast<long long>(counts[axis]);
        origin[axis] = originValues[axis];
        inverseSpacing[axis] = 1.0 / spacing[axis];
    }
    std::size_t points = static_cast<std::size_t>(size[0] * size[1] * size[2]);
    const char* keys[3] = {"DisplacementX", "DisplacementY", "DisplacementZ"};
    // Checked before the coefficients are allocated: the text holds at least
    // as many characters as values.
    for (const char* key : keys)
        if (file.Text(key).size() < points)
            throw std::runtime_error("A transform file key has the wrong number of values.");
    for (int axis = 0; axis < 3; ++axis)
        paddedSize[axis] = size[axis] + 2 * Border;
    for (std::vector<double>& component : coefficients)
        component.assign(static_cast<std::size_t>(paddedSize[0] * paddedSize[1] * paddedSize[2]), 0.0);
    for (int component = 0; component < 3; ++component) {
        std::vector<double> values = file.Numbers(keys[component], points);
        std::size_t k = 0;
        for (long long z = 0; z < size[2]; ++z)
            for (long long y = 0; y < size[1]; ++y)
                for (long long x = 0; x < size[0]; ++x, ++k) {
                    coefficients[component][PaddedIndex(x, y, z)] = values[k];
                    // A field read from all-zero values keeps zero true, so Displace returns
                    // before touching the arrays. A default-constructed field also has zero true
                    // and no arrays at all.
                    zero = zero && values[k] == 0;
                }
    }
}

std::size_t BSplineDisplacement::PaddedIndex(long long x, long long y, long long z) const
{
    // In that 8 x 8 x 8 padding, control point (0, 0, 0) lands at (3 x 8 + 3) x 8 + 3 = 219.
    return static_cast<std::size_t>(((z + Border) * paddedSize[1] + y + Border) * paddedSize[0] + x + Border);
}

void BSplineDisplacement::Displace(std::array<double, 3>& point) const
{
    if (zero)
        return;
    std::array<long long, 3> first;
    std::array<std::array<double, 4>, 3> weights;
    for (int axis = 0; axis < 3; ++axis) {
        double u = (point[axis] - origin[axis]) * inverseSpacing[axis];
        // Beyond this no control point of the grid reaches the point (and
        // the floor below stays within the border).
        if (!(u > -2 && u < static_cast<double>(size[axis]) + 1))
            return;
        double whole = std::floor(u);
        // For u = 1.25, whole is 1, control points 0 to 3 are weighed, and the weights are taken
        // at t = 0.25.
        first[axis] = static_cast<long long>(whole) - 1;
        weights[axis] = CubicWeights(u - whole);
    }
    // The 16 rows of four control points along x are summed as columns
    // first, lane by lane, which vectorises; the x weights come last.
    double columns[3][4] = {};
    for (int k = 0; k < 4; ++k) {
        for (int j = 0; j < 4; ++j) {
            const std::size_t row = PaddedIndex(first[0], first[1] + j, first[2] + k);
            const double w = weights[2][k] * weights[1][j];
            for (int axis = 0; axis < 3; ++axis) {
                const double* c = coefficients[axis].data() + row;
                for (int i = 0; i < 4; ++i)
                    columns[axis][i] += w * c[i];
            }
        }
    }
    std::array<double, 3> sum{0, 0, 0};
    for (int axis = 0; axis < 3; ++axis)
        for (int i = 0; i < 4; ++i)
            sum[axis] += weights[0][i] * columns[axis][i];
    for (int axis = 0; axis < 3; ++axis)
        point[axis] += sum[axis];
}
