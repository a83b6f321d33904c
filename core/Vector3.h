#pragma once

// A point or direction in single precision.
struct Vector3
{
    float x = 0;
    float y = 0;
    float z = 0;
};
