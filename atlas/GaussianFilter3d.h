#pragma once

#include "atlas/ApplyGaussian.h"

#include <vector>

// Smooths an 8-bit volume (X fastest, then Y, then Z) with the separable
// Gaussian of a subsampling scale (1, 2, 4, 8 or 16): one integer pass per
// axis, X then Y then Z, each shifted back to 8 bits. GaussianSubsample3d
// keeps the smoothed voxel at the middle of every `step`-wide cell, the one
// at step / 2 + i * step along each axis for i < dims[axis] / step, and
// writes them to `out` (that many voxels, X fastest); it computes only what
// those voxels need, with the same bytes as smoothing everything first.
// GaussianFilter3d keeps every voxel, with `out` resized to the voxel count.
//
// Work is spread over worker threads; `threadCount` 0 means one per
// processor. The result is the same for any thread count and either code.
// Both throw std::runtime_error "Unsupported scale." before any work
// starts, and "Image dimensions are too large." when the voxel count does
// not fit in memory addresses.
void GaussianSubsample3d(const unsigned char* source, const unsigned dims[3], int scale, unsigned step,
                         unsigned char* out, int threadCount = 0, GaussianCode code = GaussianCode::Fastest);

void GaussianFilter3d(const unsigned char* source, const unsigned dims[3], std::vector<unsigned char>* out, int scale,
                      int threadCount = 0, GaussianCode code = GaussianCode::Fastest);
