#pragma once

#include "core/Vector3.h"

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

using StreamLine = std::vector<StreamLinePoint>;
