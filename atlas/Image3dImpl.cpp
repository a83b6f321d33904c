/*
 * Stores the voxels of one type in a LargeVector and reads, writes and resamples them. Resize and
 * ReadRaw set geometry and buffer together. WriteRaw, Subsample, Downsample and SampleAt check
 * HoldsAllVoxels before touching voxels. Subsample and Downsample cache results in raw files named
 * after the volume: they try the file first and, when it cannot be read, compute the voxels and
 * write the file. Instantiated for unsigned char, unsigned short and float, the types Create
 * offers.
 */
#include "atlas/Image3dImpl.h"

#include "atlas/GaussianFilter3d.h"
#include "atlas/GaussianKernel.h"
#include "atlas/MetaImageHeader.h"
#include "atlas/RawVolumeFile.h"
#include "atlas/VoxelCount.h"
#include "core/FileHelpers.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace {

// Shared by Subsample and Downsample for a null partner as well as a voxel type mismatch.
const char* const kBitDepthMismatch = "Subsample failed.  Input and output images must have the same bit depth.";

// The index of the voxel nearest to a position along one axis, clamped to the
// axis in floating point, so huge, infinite and NaN positions stay in range.
std::size_t NearestIndex(float position, float spacing, unsigned dim)
{
    // Example: position 2.6 at spacing 1 gives 3.1 and index 3, and 0.4 gives 0.9 and index 0.
    float index = position / spacing + 0.5f;
    // The negated test also sends NaN to 0, since every comparison with NaN is false.
    if (!(index >= 1.0f))
        return 0;
    // Compared in double so that dim - 1 stays exact above 2^24, where float would round it. Only
    // indices below dim - 1 reach the cast.
    if (static_cast<double>(index) >= static_cast<double>(dim - 1))
        return dim - 1;
    return static_cast<std::size_t>(index);
}

}

template <class T>
void Image3dImpl<T>::Resize(const unsigned dims[3], const float newSpacing[3])
{
    // Checked before SetGeometry, so a throw leaves both geometry and voxels unchanged.
    std::size_t count = CheckedVoxelCount(dims, sizeof(T));
    SetGeometry(dims, newSpacing);
    std::size_t kept = voxels.size();
    // Example: with capacity 1000, size 400 and a new count of 800, the buffer regrows in place
    // and voxels 400 to 799 are zeroed below.
    bool regrowsInPlace = count > kept && count <= voxels.capacity();
    voxels.resize(count);
    // Past its size the buffer still holds the voxels of a larger earlier
    // volume; fresh memory is zero already.
    if (regrowsInPlace)
        std::fill(voxels.begin() + static_cast<std::ptrdiff_t>(kept), voxels.end(), T{});
    loaded = true;
}

template <class T>
void Image3dImpl<T>::Clear()
{
    const unsigned noDims[3] = {0, 0, 0};
    const float noSpacing[3] = {0.0f, 0.0f, 0.0f};
    SetGeometry(noDims, noSpacing);
    // The geometry is zeroed first, so sliceSize drops to 0 along with the buffer.
    ReleaseVoxels();
    name.clear();
    loaded = false;
}

template <class T>
void Image3dImpl<T>::ReleaseVoxels()
{
    // Swapping with an empty vector frees the capacity, which resizing to 0 would keep.
    LargeVector<T>().swap(voxels);
}

template <class T>
void Image3dImpl<T>::ResizeForOverwrite(std::size_t count)
{
    // Releasing first when the buffer must grow keeps the old voxels, which the caller overwrites
    // anyway, from being copied into the new allocation or held beside it.
    if (count > voxels.capacity())
        ReleaseVoxels();
    voxels.resize(count);
}

template <class T>
bool Image3dImpl<T>::ReadRaw(const char* path, const unsigned dims[3], const float newSpacing[3], bool invert,
                             TaskProgress* progress)
{
    try {
        std::fstream stream;
        OpenFileStream(stream, path, std::ios::in | std::ios::binary);
        if (!stream)
            throw std::runtime_error("Could not open image file.");
        // The geometry changes before the checks, so a read refused below leaves the new
        // dimensions with no voxels.
        SetGeometry(dims, newSpacing);
        std::size_t count = 0;
        // A voxel count that cannot be addressed, or a file shorter than count * sizeof(T) bytes,
        // ends in the catch below as a false return.
        if (!CountVoxels(dimensions, sizeof(T), &count) || !StreamHolds(stream, count * sizeof(T))) {
            ReleaseVoxels();
            throw std::runtime_error("Could not read image file.");
        }
        ResizeForOverwrite(count);
        auto* bytes = reinterpret_cast<unsigned char*>(voxels.data());
        // Reads dimensions[2] slices of sliceSize * sizeof(T) bytes, the layout WriteRaw produces.
        if (!ReadRawSlices(stream, bytes, sliceSize * sizeof(T), dimensions[2], progress)) {
            ReleaseVoxels();
            loaded = false;
            return false;
        }
        loaded = true;
        if (invert)
            Invert();
        return true;
    } catch (const std::exception&) {
        loaded = false;
        return false;
    }
}

template <class T>
std::string Image3dImpl<T>::ReadMetaImage(const char* headerText, std::uint64_t dataBytes)
{
    MetaImageHeader header = ParseMetaImageHeader(headerText);
    // The element size is checked before CheckedVoxelCount and Resize, so a refused header
    // allocates nothing.
    if (header.elementSize != sizeof(T))
        throw std::runtime_error("Pixel type found in mhd header file does not match expected pixel type");
    std::size_t count = CheckedVoxelCount(header.dimensions, sizeof(T));
    // Example: 100 by 100 by 10 unsigned short voxels need 200000 bytes, so a dataBytes of 150000
    // is refused before Resize.
    if (count * sizeof(T) > dataBytes)
        throw std::runtime_error("Image data is smaller than the mhd header file states");
    Resize(header.dimensions, header.spacing);
    return header.dataFile;
}

template <class T>
bool Image3dImpl<T>::WriteRaw(const char* path, TaskProgress* progress)
{
    if (!HoldsAllVoxels())
        throw std::runtime_error("Image is not loaded.");
    auto* bytes = reinterpret_cast<const unsigned char*>(voxels.data());
    return WriteRawVolumeFile(path, bytes, sliceSize * sizeof(T), dimensions[2], progress);
}

template <class T>
void Image3dImpl<T>::Subsample(unsigned step, Image3d* out, bool gaussian)
{
    if (!out || out->PixelType() != PixelType())
        throw std::runtime_error(kBitDepthMismatch);
    if (step == 0)
        throw std::invalid_argument("Subsample failed.  The step must be at least 1.");
    if (voxels.empty() || !HoldsAllVoxels())
        throw std::invalid_argument("Subsample failed.  The input image is empty.");
    if (out == this)
        throw std::invalid_argument("Subsample failed.  Input and output images must differ.");
    auto* target = static_cast<Image3dImpl<T>*>(out);

    unsigned newDims[3];
    float newSpacing[3];
    for (int axis = 0; axis < 3; ++axis) {
        // Integer division drops the partial cells. For example, 101 voxels at step 4 give 25,
        // with spacing four times wider.
        newDims[axis] = dimensions[axis] / step;
        newSpacing[axis] = spacing[axis] * static_cast<float>(step);
    }
    std::string cacheFile;
    if (!name.empty()) {
        // For a volume named "brain" at step 4 the cache is "brain_d4". A failed read falls
        // through to computing the result, and the Resize below resets the geometry that read
        // changed.
        cacheFile = name + "_d" + std::to_string(step);
        if (FileExists(cacheFile.c_str()) && target->ReadRaw(cacheFile.c_str(), newDims, newSpacing, false, nullptr))
            return;
    }

    bool smooth = std::is_same_v<T, unsigned char> && gaussian;
    // Steps above 16 map to scale 0, which GetGaussianKernel refuses, as it refuses steps such as
    // 3 that have no kernel.
    int scale = step <= 16 ? static_cast<int>(step) : 0;
    if (smooth)
        GetGaussianKernel(scale);  // refuses the scale before the target changes
    target->Resize(newDims, newSpacing);

    if constexpr (std::is_same_v<T, unsigned char>) {
        if (smooth)
            GaussianSubsample3d(voxels.data(), dimensions, scale, step, target->voxels.data());
    }
    // Takes the voxel at step / 2 + i * step on each axis, the same centre GaussianSubsample3d
    // keeps: at step 4, x is 2, 6, 10 and so on. The largest index stays below the dimension, e.g.
    // 2 + 24 * 4 = 98 for 101 voxels.
    if (!smooth) {
        std::size_t half = step / 2;
        std::size_t rowLength = dimensions[0];
        T* written = target->voxels.data();
        for (std::size_t z = 0; z < newDims[2]; ++z) {
            for (std::size_t y = 0; y < newDims[1]; ++y) {
                const T* row = voxels.data() + (half + z * step) * sliceSize + (half + y * step) * rowLength + half;
                for (std::size_t x = 0; x < newDims[0]; ++x)
                    *written++ = row[x * step];
            }
        }
    }
    // The cache is written from the finished target, after every voxel is set.
    if (!cacheFile.empty())
        target->WriteRaw(cacheFile.c_str(), nullptr);
}

template <class T>
void Image3dImpl<T>::Downsample(const Image3d* source)
{
    if (!source || source->PixelType() != PixelType())
        throw std::runtime_error(kBitDepthMismatch);
    const auto* from = static_cast<const Image3dImpl<T>*>(source);
    if (from->voxels.empty() || !from->HoldsAllVoxels())
        throw std::invalid_argument("Downsample failed.  The input image is empty.");
    // A zero output dimension would make the ratio below a division by zero.
    if (std::find(dimensions, dimensions + 3, 0u) != dimensions + 3)
        throw std::invalid_argument("Downsample failed.  The output image has a dimension of 0.");

    const unsigned dims[3] = {dimensions[0], dimensions[1], dimensions[2]};
    const float ownSpacing[3] = {spacing[0], spacing[1], spacing[2]};
    // Unlike Subsample, the cache file here is this volume's own name, read with the volume's
    // current dimensions and spacing.
    if (!name.empty() && FileExists(name.c_str()) && ReadRaw(name.c_str(), dims, ownSpacing, false, nullptr))
        return;
    // A failed cache read may have released the buffer.
    Resize(dims, ownSpacing);

    // 16.16 fixed-point steps through the source; 64-bit accumulators, so
    // sources of more than 32767 voxels along an axis do not overflow.
    std::uint64_t step[3];
    for (int axis = 0; axis < 3; ++axis) {
        // Example: 300 source voxels into 100 gives ratio 3 and step 196608. Output x then reads
        // source (x * 196608) >> 16 = 3x, clamped to the last source voxel.
        float ratio = static_cast<float>(from->dimensions[axis]) / static_cast<float>(dims[axis]);
        step[axis] = static_cast<std::uint64_t>(ratio * 65536.0f + 0.5f);
    }
    const std::uint64_t last[3] = {from->dimensions[0] - 1u, from->dimensions[1] - 1u, from->dimensions[2] - 1u};
    const T* sourceVoxels = from->voxels.data();
    std::size_t sourceRow = from->dimensions[0];
    T* written = voxels.data();
    std::uint64_t accumulatorZ = 0;
    for (unsigned z = 0; z < dims[2]; ++z, accumulatorZ += step[2]) {
        std::uint64_t iz = std::min(accumulatorZ >> 16, last[2]);
        std::uint64_t accumulatorY = 0;
        for (unsigned y = 0; y < dims[1]; ++y, accumulatorY += step[1]) {
            std::uint64_t iy = std::min(accumulatorY >> 16, last[1]);
            const T* row = sourceVoxels + iz * from->sliceSize + iy * sourceRow;
            std::uint64_t accumulatorX = 0;
            for (unsigned x = 0; x < dims[0]; ++x, accumulatorX += step[0])
                *written++ = row[std::min(accumulatorX >> 16, last[0])];
        }
    }
    // The result goes to the same file that the cache read above tries first.
    if (!name.empty())
        WriteRaw(name.c_str(), nullptr);
    loaded = true;
}

template <class T>
float Image3dImpl<T>::SampleAt(float x, float y, float z) const
{
    // An unloaded volume, or one whose buffer does not match its dimensions, samples as 0 instead
    // of being indexed.
    if (!loaded || voxels.empty() || !HoldsAllVoxels())
        return 0.0f;
    std::size_t ix = NearestIndex(x, spacing[0], dimensions[0]);
    std::size_t iy = NearestIndex(y, spacing[1], dimensions[1]);
    std::size_t iz = NearestIndex(z, spacing[2], dimensions[2]);
    return static_cast<float>(voxels[ix + iy * dimensions[0] + iz * sliceSize]);
}

template <class T>
void* Image3dImpl<T>::Data()
{
    // Null for an empty buffer, whatever data() would answer for it.
    return voxels.empty() ? nullptr : voxels.data();
}

template <class T>
const void* Image3dImpl<T>::ConstData() const
{
    return voxels.empty() ? nullptr : voxels.data();
}

template <class T>
void Image3dImpl<T>::Invert()
{
    // For unsigned char, T(255) - voxel is computed in int and stays within 0 to 255. For unsigned
    // short, 300 gives -45, which the cast wraps to 65491. Float keeps -45.
    for (T& voxel : voxels)
        voxel = static_cast<T>(T(255) - voxel);
}

// One explicit instantiation per type that Create makes. The members are defined only in this
// file, so other types would not link.
template class Image3dImpl<unsigned char>;
template class Image3dImpl<unsigned short>;
template class Image3dImpl<float>;
