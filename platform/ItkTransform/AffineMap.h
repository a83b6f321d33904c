/*
 * An affine map on 3-D points, held as a 3 x 3 matrix and an offset, that can be applied to a
 * point or composed with another map. The default is the identity.
 */
#pragma once

#include <array>

// x -> matrix x + offset, on points in millimetres.
struct AffineMap
{
    std::array<std::array<double, 3>, 3> matrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    std::array<double, 3> offset{0, 0, 0};

    std::array<double, 3> Apply(const std::array<double, 3>& point) const
    {
        std::array<double, 3> result = offset;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                result[row] += matrix[row][column] * point[column];
        return result;
    }

    // The map that applies `first`, then this one.
    AffineMap After(const AffineMap& first) const
    {
        AffineMap combined;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                combined.matrix[row][column] = 0;
                for (int k = 0; k < 3; ++k)
                    combined.matrix[row][column] += matrix[row][k] * first.matrix[k][column];
            }
        // this(first(x)) = M (M1 x + b1) + b, so the combined offset is this map applied to
        // first's offset.
        combined.offset = Apply(first.offset);
        return combined;
    }
};
