#pragma once

#include <vector>

// Where the seed crosshair's scale ticks fall along one axis of a space, in
// voxels of the view volume: every 1000 units of the space (10000 when the
// view-volume spacing along x is 1000 or more), counted from the space's
// origin, from the first at or after voxel 0 to the last before `extent`.
// None for a spacing that gives no finite step, and none when more than a
// thousand would fall along the axis.
std::vector<float> CrosshairTicks(const float viewSpacing[3], int axis, float origin, unsigned extent);
