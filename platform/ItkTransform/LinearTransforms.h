#pragma once

#include "AffineMap.h"

class MetaFile;

// "Transform = PermuteAndFlip": "Permutation" (3 axis numbers, each of 0, 1
// and 2 once) and "Flip" (3 values of 0 or 1). Axis i of the result is axis
// Permutation[i] of the point, negated where Flip[i] is 1. Throws
// std::runtime_error when the values do not fit.
AffineMap ReadPermuteAndFlip(const MetaFile& file);

// "Transform = Affine": "Matrix" (9 numbers, row by row) and "Offset" (3
// numbers, mm). Throws std::runtime_error when the values do not fit.
AffineMap ReadAffine(const MetaFile& file);
