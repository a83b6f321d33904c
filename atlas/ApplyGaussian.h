#pragma once

#include <cstddef>

// One pass of the Gaussian filter along one axis, over the slabs
// [firstSlab, endSlab): the share of one worker thread. The voxel at
// position j of line l of slab s sits at s * slabStride + l * lineStride +
// j * stride. Positions, counts and strides are 64-bit so that volumes of
// more than 2^31 voxels are addressed correctly.
struct ApplyGaussian
{
    const unsigned char* source;
    unsigned char* destination;
    std::ptrdiff_t lineLength;
    std::ptrdiff_t lineCount;
    std::ptrdiff_t slabCount;
    std::ptrdiff_t stride;
    std::ptrdiff_t lineStride;
    std::ptrdiff_t slabStride;
    int scale;
    std::ptrdiff_t firstSlab;
    std::ptrdiff_t endSlab;

    void operator()() const;
};

// The same pass on a buffer filtered in place.
struct ApplyGaussianInPlace
{
    unsigned char* data;
    std::ptrdiff_t lineLength;
    std::ptrdiff_t lineCount;
    std::ptrdiff_t slabCount;
    std::ptrdiff_t stride;
    std::ptrdiff_t lineStride;
    std::ptrdiff_t slabStride;
    int scale;
    std::ptrdiff_t firstSlab;
    std::ptrdiff_t endSlab;

    void operator()() const;
};
