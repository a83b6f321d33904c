#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

class TaskProgress;

// A 3-D voxel volume: voxel (x, y, z) lies at x + y * dimX + z * dimX * dimY.
// Subclasses hold the voxels of one type (Image3dImpl); a volume is used by
// one thread at a time.
class Image3d
{
public:
    // A new empty volume of voxel type unsigned char, unsigned short or float;
    // any other type throws std::runtime_error "Pixel type not supported".
    static std::unique_ptr<Image3d> Create(const std::type_info& type);

    virtual ~Image3d() = default;
    Image3d(const Image3d&) = delete;
    Image3d& operator=(const Image3d&) = delete;

    // Sets dimensions and spacing and marks the volume loaded. Voxels within
    // the kept length keep their values, added ones are 0; nothing is
    // reallocated when the voxel count stays. Throws std::runtime_error
    // "Image dimensions are too large." when the voxels cannot be addressed.
    virtual void Resize(const unsigned dims[3], const float spacing[3]) = 0;
    // Back to the empty state: no voxels, no name, not loaded.
    virtual void Clear() = 0;

    // Reads a headerless file of voxels in buffer order. True when the whole
    // volume was read; false, and not loaded, when the file cannot be opened,
    // is too short or the progress was cancelled (a cancelled read also
    // empties the buffer). Never throws.
    virtual bool ReadRaw(const char* path, const unsigned dims[3], const float spacing[3], bool invert,
                         TaskProgress* progress) = 0;
    // Parses a MetaImage header and sizes the volume from it; returns the
    // name of its data file ("" when it names none). `dataBytes` is the size
    // of the data the caller will fill the voxels from: a header that needs
    // more is refused before anything is allocated. Throws std::runtime_error
    // with the sentence of the fault.
    virtual std::string ReadMetaImage(const char* headerText, std::uint64_t dataBytes) = 0;
    void SetName(const char* name);
    // Writes the voxels as a headerless file; false when cancelled. A
    // cancelled or failed write deletes the file. Throws std::runtime_error.
    virtual bool WriteRaw(const char* path, TaskProgress* progress) = 0;
    // Fills an 8-bit volume from the grey slices "000.jpg", "001.jpg", ... of
    // a folder; false when cancelled (the slices read so far stay).
    bool ImportJpegSlices(const char* folder, const unsigned dims[3], const float spacing[3], TaskProgress* progress);
    // Writes an 8-bit volume as one JPEG per X plane behind a table of their
    // offsets; false when the file cannot be created.
    bool WriteJpegSliceStack(const char* path);

    // Takes every step-th voxel into `out`, optionally smoothing an 8-bit
    // volume first, and caches the result in a file named after this volume.
    virtual void Subsample(unsigned step, Image3d* out, bool gaussian) = 0;
    // Fills this volume, already sized, with the nearest lower voxels of
    // `source`; cached in the file this volume is named after.
    virtual void Downsample(const Image3d* source) = 0;
    // The voxel nearest to a physical position measured from the centre of
    // voxel (0, 0, 0); positions outside sample the nearest border voxel.
    virtual float SampleAt(float x, float y, float z) const = 0;

    // The first voxel; null while no buffer is allocated.
    virtual void* Data() = 0;
    virtual const void* ConstData() const = 0;
    // Voxels in the buffer, not bytes.
    virtual std::size_t GetVoxelCount() const = 0;
    virtual const std::type_info& PixelType() const = 0;
    // Every voxel v becomes 255 - v in the voxel type's own arithmetic.
    virtual void Invert() = 0;

    bool IsLoaded() const { return loaded; }
    const std::string& GetName() const { return name; }
    const unsigned* GetDimensions() const { return dimensions; }
    unsigned GetDimension(int axis) const { return dimensions[axis]; }
    const float* GetSpacing() const { return spacing; }
    float GetSpacingComponent(int axis) const { return spacing[axis]; }

protected:
    Image3d() = default;

    void SetGeometry(const unsigned dims[3], const float newSpacing[3]);
    // True when the buffer holds at least one voxel and exactly the voxels
    // that the dimensions call for.
    bool HoldsAllVoxels() const;

    std::string name;
    bool loaded = false;
    unsigned dimensions[3] = {0, 0, 0};
    float spacing[3] = {0.0f, 0.0f, 0.0f};
    std::size_t sliceSize = 0;
};
