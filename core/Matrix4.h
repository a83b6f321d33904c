#pragma once

// Sixteen floats of a 4 x 4 matrix. Each routine that takes one says whether
// it reads them row-major (row i, column j at m[4i + j]) or in OpenGL's
// column-major order (at m[4j + i]).
struct Matrix4
{
    // The identity.
    Matrix4();

    float m[16];
};
