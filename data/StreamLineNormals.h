#pragma once

#include "data/StreamLinePoint.h"

#include <span>

// Gives every point of the line a unit normal perpendicular to the segment
// that leaves it; the last point takes the normal of the one before.
// A segment without a finite direction (equal or non-finite end points) gets
// the normal (0, 0, 0). Lines of fewer than two points are left as they are.
void ComputeStreamLineNormals(std::span<StreamLinePoint> line);
