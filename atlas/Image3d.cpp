/*
 * Holds the type-independent parts of a volume: the factory that picks the voxel type, the name
 * and geometry setters, and JPEG slice import and export. The JPEG calls work only on 8-bit
 * volumes, through the virtual Data, ConstData, Resize and GetVoxelCount.
 */
#include "atlas/Image3d.h"

#include "atlas/Image3dImpl.h"
#include "atlas/JpegSliceFiles.h"
#include "atlas/VoxelCount.h"
#include "core/FileHelpers.h"

#include <stdexcept>

std::unique_ptr<Image3d> Image3d::Create(const std::type_info& type)
{
    // The match is exact by typeid, so signed or other types fall through to the throw.
    if (type == typeid(unsigned char))
        return std::make_unique<Image3dImpl<unsigned char>>();
    if (type == typeid(unsigned short))
        return std::make_unique<Image3dImpl<unsigned short>>();
    if (type == typeid(float))
        return std::make_unique<Image3dImpl<float>>();
    throw std::runtime_error("Pixel type not supported");
}

void Image3d::SetName(const char* newName)
{
    name = newName ? newName : "";
}

void Image3d::SetGeometry(const unsigned dims[3], const float newSpacing[3])
{
    for (int axis = 0; axis < 3; ++axis) {
        dimensions[axis] = dims[axis];
        spacing[axis] = newSpacing[axis];
    }
    // Computed in size_t so that, where size_t is 64-bit, a 70000 by 70000 slice (4.9e9 voxels)
    // does not wrap as unsigned arithmetic would.
    sliceSize = static_cast<std::size_t>(dimensions[0]) * dimensions[1];
}

bool Image3d::HoldsAllVoxels() const
{
    std::size_t count = 0;
    return CountVoxels(dimensions, 1, &count) && count == GetVoxelCount();
}

bool Image3d::ImportJpegSlices(const char* folder, const unsigned dims[3], const float newSpacing[3],
                               TaskProgress* progress)
{
    if (PixelType() != typeid(unsigned char))
        throw std::runtime_error("Only 8-bit images are supported for importing slices");
    // Clearing the name keeps Subsample and Downsample from reading or writing cache files named
    // after the previous volume.
    name.clear();
    Resize(dims, newSpacing);
    try {
        if (!ReadJpegSliceFolder(folder, static_cast<unsigned char*>(Data()), dimensions, progress))
            return false;
    } catch (...) {
        // A throw leaves the volume not loaded. A false return keeps the loaded flag that Resize
        // set, matching the slices that stay.
        loaded = false;
        throw;
    }
    loaded = true;
    return true;
}

bool Image3d::WriteJpegSliceStack(const char* path)
{
    if (PixelType() != typeid(unsigned char))
        throw std::runtime_error("Only 8-bit images are supported for writing slices");
    if (!HoldsAllVoxels())
        throw std::runtime_error("Image is not loaded.");
    return WriteJpegSliceStackFile(path, static_cast<const unsigned char*>(ConstData()), dimensions);
}
