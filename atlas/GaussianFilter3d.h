#pragma once

#include <cstddef>
#include <vector>

// Smooths an 8-bit volume (X fastest, then Y, then Z) with the separable
// Gaussian of a subsampling scale (1, 2, 4, 8 or 16) into `out`, which is
// resized to the volume's voxel count; the source is not changed. Each axis
// is one pass spread over worker threads; `threadCount` 0 means one per
// processor, and the result is the same for any count. Throws
// std::runtime_error "Unsupported scale." before any work starts, and
// "Image dimensions are too large." when the voxel count does not fit in
// memory addresses.
void GaussianFilter3d(const unsigned char* source, const unsigned dims[3], std::vector<unsigned char>* out, int scale,
                      int threadCount = 0);

// One pass from `source` into `destination`, on worker threads that have all
// finished when it returns. An error in a worker reaches the caller.
void RunGaussianPass(const unsigned char* source, unsigned char* destination, std::ptrdiff_t lineLength,
                     std::ptrdiff_t lineCount, std::ptrdiff_t slabCount, std::ptrdiff_t stride,
                     std::ptrdiff_t lineStride, std::ptrdiff_t slabStride, int scale, int threadCount = 0);

// One pass that filters `data` in place.
void RunGaussianPassInPlace(unsigned char* data, std::ptrdiff_t lineLength, std::ptrdiff_t lineCount,
                            std::ptrdiff_t slabCount, std::ptrdiff_t stride, std::ptrdiff_t lineStride,
                            std::ptrdiff_t slabStride, int scale, int threadCount = 0);
