#pragma once

#include <cstddef>

// The shape of one pass of the Gaussian filter along one axis, and the
// slabs [firstSlab, endSlab) that one worker thread filters. The voxel at
// position j of line l of slab s sits at s * slabStride + l * lineStride +
// j * stride. Positions, counts and strides are 64-bit so that volumes of
// more than 2^31 voxels are addressed correctly.
struct GaussianPass
{
    std::ptrdiff_t lineLength;
    std::ptrdiff_t lineCount;
    std::ptrdiff_t slabCount;
    std::ptrdiff_t stride;
    std::ptrdiff_t lineStride;
    std::ptrdiff_t slabStride;
    int scale;
    std::ptrdiff_t firstSlab;
    std::ptrdiff_t endSlab;
};

// A pass from a source buffer into a destination buffer.
struct ApplyGaussian : GaussianPass
{
    const unsigned char* source;
    unsigned char* destination;

    void operator()() const;
};

// A pass that filters a buffer in place.
struct ApplyGaussianInPlace : GaussianPass
{
    unsigned char* data;

    void operator()() const;
};
