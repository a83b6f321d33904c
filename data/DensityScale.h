#pragma once

// A data set stores each voxel's density as a 16-bit fraction of the full
// density; this turns the stored value into that fraction.
constexpr float kDensityScale = 1.0f / 65536.0f;
