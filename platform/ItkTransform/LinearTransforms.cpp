/*
 * Reads the two linear steps of the resampling chain from transform files into AffineMaps,
 * refusing values that do not form the expected kind of map.
 */
#include "LinearTransforms.h"

#include "MetaFile.h"

#include <stdexcept>

AffineMap ReadPermuteAndFlip(const MetaFile& file)
{
    file.ExpectTransform("PermuteAndFlip");
    std::vector<double> permutation = file.Numbers("Permutation", 3);
    std::vector<double> flip = file.Numbers("Flip", 3);
    AffineMap map;
    bool used[3] = {false, false, false};
    for (int axis = 0; axis < 3; ++axis) {
        double from = permutation[axis];
        // The range test runs before used is indexed, so 5 or 0.5 never reaches the array, and "0
        // 0 1" fails on its second 0.
        if (!(from == 0 || from == 1 || from == 2) || used[static_cast<int>(from)])
            throw std::runtime_error("A permutation does not name each axis once.");
        if (!(flip[axis] == 0 || flip[axis] == 1))
            throw std::runtime_error("A flip is neither 0 nor 1.");
        used[static_cast<int>(from)] = true;
        map.matrix[axis] = {0, 0, 0};
        // For Permutation "2 0 1" and Flip "0 1 0", the map sends (x, y, z) to (z, -x, y).
        map.matrix[axis][static_cast<int>(from)] = flip[axis] == 1 ? -1 : 1;
    }
    return map;
}

AffineMap ReadAffine(const MetaFile& file)
{
    file.ExpectTransform("Affine");
    std::vector<double> matrix = file.Numbers("Matrix", 9);
    std::vector<double> offset = file.Numbers("Offset", 3);
    AffineMap map;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            map.matrix[row][column] = matrix[3 * row + column];
        map.offset[row] = offset[row];
    }
    return map;
}
