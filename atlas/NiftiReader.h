#pragma once

#include "core/LargeBuffer.h"

#include <array>
#include <cstdint>

class IOStream;

// One single-file NIfTI-1 volume of unsigned 32-bit voxels, plain or gzip
// compressed, read whole into memory. Only the dimensions and the offset of
// the voxels are taken from the header: the producer of these files vouches
// for the voxel type.
class NiftiReader
{
public:
    // Reads and, when needed, inflates the whole stream, which stands at its
    // start. Throws std::runtime_error with the sentence the user sees;
    // the stream's own errors pass through.
    explicit NiftiReader(IOStream* stream);
    virtual ~NiftiReader() = default;
    NiftiReader(const NiftiReader&) = delete;
    NiftiReader& operator=(const NiftiReader&) = delete;

    // Writes one float a voxel, in file order, into `out`, which holds as many
    // as GetDimensions multiplies to: log2 of each voxel (0 stays 0) divided
    // by three quarters of the largest of them, so that voxels in the top
    // quarter exceed 1. All zeros when no voxel is above 1.
    virtual void ReadLog2Volume(float* out);

    // dim[1], dim[2] and dim[3] of the header, each at least 1.
    const std::array<int, 3>& GetDimensions() const { return dimensions; }

private:
    void ReadHeader();

    LargeVector<unsigned char> bytes;
    std::array<int, 3> dimensions{};
    std::size_t voxelOffset = 0;
    std::size_t voxelCount = 0;
};
