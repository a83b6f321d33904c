#pragma once

#include <array>
#include <vector>

class MetaFile;

// A displacement field given by cubic B-spline coefficients on a regular
// control grid: d(x) = sum over control points k of c_k B(u - k), with u the
// point in control-grid units and B the cubic B-spline. Coefficients beyond
// the grid count as zero, so the field fades to zero within two control
// spacings outside it.
class BSplineDisplacement
{
public:
    // No displacement.
    BSplineDisplacement() = default;
    // Keys "GridSize" (3 counts of 1 to 4096), "GridOrigin", "GridSpacing"
    // (3 numbers each, mm, spacings above 0), "DisplacementX",
    // "DisplacementY", "DisplacementZ" (a coefficient per control point in
    // mm, x fastest). Throws std::runtime_error when they do not fit.
    explicit BSplineDisplacement(const MetaFile& file);

    // True when every coefficient is zero.
    bool IsZero() const { return zero; }
    // Adds the displacement at the point to it.
    void Displace(std::array<double, 3>& point) const;

private:
    // Control points beyond each edge of the grid that a point within reach
    // of the field may weigh: floor(u) - 1 for u above -2 is at least -3.
    static constexpr long long Border = 3;

    std::size_t PaddedIndex(long long x, long long y, long long z) const;

    std::array<long long, 3> size{0, 0, 0};
    std::array<double, 3> origin{0, 0, 0};
    std::array<double, 3> inverseSpacing{1, 1, 1};
    // One array a component, x fastest, with a border of zero
    // coefficients wide enough for every point the field reaches, so that
    // the sum needs no bounds checks.
    std::array<long long, 3> paddedSize{0, 0, 0};
    std::array<std::vector<double>, 3> coefficients;
    bool zero = true;
};
