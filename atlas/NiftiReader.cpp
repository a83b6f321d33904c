/*
 * Loads a NIfTI volume of 32-bit unsigned voxels into memory and turns it into floats scaled by
 * their base-2 logarithms. A stream that begins with the gzip magic byte is inflated first. The
 * constructor reads the whole stream and checks the header, so ReadLog2Volume can rely on
 * voxelOffset and voxelCount without further checks.
 */
#include "atlas/NiftiReader.h"

#include "core/GzipFile.h"
#include "core/IOStream.h"
#include "core/LittleEndian.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr std::int64_t kSmallestStreamSize = 14;
constexpr std::size_t kHeaderSize = 348;
constexpr std::size_t kDimensionsAt = 42;
constexpr std::size_t kVoxelOffsetAt = 108;
constexpr unsigned char kGzipMagic = 0x1F;

[[noreturn]] void ThrowEndOfStream()
{
    throw std::runtime_error("Unexpected end of I/O stream");
}

[[noreturn]] void ThrowInvalidHeader()
{
    throw std::runtime_error("Invalid NIfTI header.");
}

const float kNaturalLogOf2 = std::log(2.0f);

}

NiftiReader::NiftiReader(IOStream* stream)
{
    if (!stream)
        throw std::runtime_error("Unexpected empty I/O stream");
    const std::int64_t size = stream->Size();
    if (size < kSmallestStreamSize)
        ThrowEndOfStream();
    const std::int64_t start = stream->Tell();
    // Peeking at one byte and seeking back decides between raw and compressed reading.
    unsigned char firstByte = 0;
    stream->Read(&firstByte, 1);
    stream->Seek(start);
    if (firstByte != kGzipMagic) {
        bytes.resize(static_cast<std::size_t>(size));
        stream->Read(bytes.data(), size);
    } else {
        LargeVector<unsigned char> compressed(static_cast<std::size_t>(size));
        stream->Seek(0);
        stream->Read(compressed.data(), size);
        InflateGzipFile(compressed.data(), compressed.size(), bytes);
    }
    ReadHeader();
}

// Everything that ReadLog2Volume relies on is checked here, so that it reads
// only inside the file's bytes.
void NiftiReader::ReadHeader()
{
    if (bytes.size() < kHeaderSize)
        ThrowEndOfStream();
    std::uint64_t count = 1;
    for (int axis = 0; axis < 3; ++axis) {
        // Each dimension is read as signed 16-bit, so stored values of 32768 and above turn
        // negative and are rejected along with 0. Valid sizes are 1 to 32767.
        dimensions[axis] = static_cast<std::int16_t>(LittleEndianUInt16(bytes.data() + kDimensionsAt + 2 * axis));
        if (dimensions[axis] < 1)
            ThrowInvalidHeader();
        count *= static_cast<std::uint64_t>(dimensions[axis]);
    }
    // A fractional offset is truncated. The size comparison below runs before the integer
    // conversion, so a huge float is never converted.
    const float storedOffset = LittleEndianFloat32(bytes.data() + kVoxelOffsetAt);
    if (!std::isfinite(storedOffset) || storedOffset < 0.0f)
        ThrowInvalidHeader();
    // The dimensions are below 2^15 each, so the voxels' bytes fit in 64 bits.
    if (storedOffset >= static_cast<float>(bytes.size())
        || static_cast<std::uint64_t>(storedOffset) + 4 * count > bytes.size())
        ThrowEndOfStream();
    voxelOffset = static_cast<std::size_t>(storedOffset);
    voxelCount = static_cast<std::size_t>(count);
}

void NiftiReader::ReadLog2Volume(float* out)
{
    const unsigned char* voxels = bytes.data() + voxelOffset;
    float largest = 0.0f;
    for (std::size_t i = 0; i < voxelCount; ++i) {
        float value = static_cast<float>(LittleEndianUInt32(voxels + 4 * i));
        // Dividing the natural log by ln 2 gives log2. A value of 0 stays 0, and a value of 1 also
        // gives 0.
        float log = value == 0.0f ? 0.0f : std::log(value) / kNaturalLogOf2;
        out[i] = log;
        largest = std::max(largest, log);
    }
    // When no voxel is above 1, every output is 0 and no division by zero happens.
    if (largest == 0.0f) {
        std::fill(out, out + voxelCount, 0.0f);
        return;
    }
    // Values are divided by three quarters of the largest log, so the brightest voxel maps to
    // about 1.33. For example, values 0, 1 and 256 give logs 0, 0 and 8, a scale of 6, and results
    // 0, 0 and 1.33.
    const float scale = 0.75f * largest;
    for (std::size_t i = 0; i < voxelCount; ++i)
        out[i] /= scale;
}
