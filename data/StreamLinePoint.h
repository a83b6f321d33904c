#pragma once

#include "core/Vector3.h"

#include <span>
#include <vector>

// One kept point of a stream line: eight floats, laid out so that a line can
// go to OpenGL as an interleaved array. The values a and b are the file's,
// unchanged.
struct StreamLinePoint
{
    Vector3 position;
    Vector3 normal;
    float a = 0;
    float b = 0;
};

static_assert(sizeof(StreamLinePoint) == 8 * sizeof(float));

// A stream line: its points, held by whoever read or made them (a set of
// stream lines keeps the points of all its lines in one buffer).
using StreamLine = std::span<const StreamLinePoint>;
// The points of a line of one's own.
using StreamLinePoints = std::vector<StreamLinePoint>;
