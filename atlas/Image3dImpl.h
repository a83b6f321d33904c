#pragma once

#include "atlas/Image3d.h"
#include "core/LargeBuffer.h"

// A volume of voxels of type T: unsigned char, unsigned short or float
// (the only instantiations).
template <class T>
class Image3dImpl : public Image3d
{
public:
    Image3dImpl() = default;

    void Resize(const unsigned dims[3], const float spacing[3]) override;
    void Clear() override;
    bool ReadRaw(const char* path, const unsigned dims[3], const float spacing[3], bool invert,
                 TaskProgress* progress) override;
    std::string ReadMetaImage(const char* headerText, std::uint64_t dataBytes) override;
    bool WriteRaw(const char* path, TaskProgress* progress) override;
    void Subsample(unsigned step, Image3d* out, bool gaussian) override;
    void Downsample(const Image3d* source) override;
    float SampleAt(float x, float y, float z) const override;
    void* Data() override;
    const void* ConstData() const override;
    std::size_t GetVoxelCount() const override { return voxels.size(); }
    const std::type_info& PixelType() const override { return typeid(T); }
    void Invert() override;

private:
    void ReleaseVoxels();
    // Sizes the buffer for voxels that are about to be overwritten: old
    // voxels are neither copied into a new buffer nor zeroed.
    void ResizeForOverwrite(std::size_t count);

    LargeVector<T> voxels;
};

extern template class Image3dImpl<unsigned char>;
extern template class Image3dImpl<unsigned short>;
extern template class Image3dImpl<float>;
