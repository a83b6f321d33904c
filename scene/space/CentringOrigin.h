#pragma once

#include <array>

// The model origin that puts `point` (voxels of a space with these
// dimensions and this transform, in OpenGL's order) at the centre of the
// view: the inverse of the model transform's centring of the volume, its
// flip of y and z, and the space's transform. Halves in floating point, so
// that a volume of odd size centres on its middle voxel's centre as drawn.
std::array<float, 3> CentringOrigin(const float point[3], const unsigned dimensions[3], const float transform[16]);
