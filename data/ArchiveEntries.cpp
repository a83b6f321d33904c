#include "data/ArchiveEntries.h"

#include "atlas/Image3d.h"
#include "atlas/MetaImageHeader.h"
#include "atlas/VoxelCount.h"
#include "core/ZipReader.h"

#include <bit>
#include <climits>
#include <stdexcept>

// Raw entries go straight into the voxels of a volume, which hold numbers in
// the host's order; data-set files are little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {

std::size_t VoxelSize(const std::type_info& type)
{
    if (type == typeid(unsigned char))
        return 1;
    if (type == typeid(unsigned short))
        return 2;
    return 4;
}

}

std::string ExtractEntryText(ZipReader& archive, const ZipEntry& entry)
{
    if (entry.uncompressedSize > static_cast<std::uint32_t>(INT_MAX))
        throw std::runtime_error("The data set's description is too large.");
    std::string text(entry.uncompressedSize, '\0');
    archive.ExtractEntry(entry, reinterpret_cast<unsigned char*>(text.data()));
    return text;
}

std::vector<unsigned char> ExtractSizedEntry(ZipReader& archive, const char* name, std::uint64_t byteCount,
                                             const char* errorText)
{
    const ZipEntry* entry = archive.FindEntry(name);
    if (!entry || entry->uncompressedSize != byteCount)
        throw std::runtime_error(errorText);
    std::vector<unsigned char> bytes(entry->uncompressedSize);
    archive.ExtractEntry(*entry, bytes.data());
    return bytes;
}

std::unique_ptr<Image3d> ExtractMetaImageVolume(ZipReader& archive, const ZipEntry& header, const char* dataName,
                                                const std::type_info& type, const char* missingText,
                                                const char* sizeText)
{
    std::string text = ExtractEntryText(archive, header);
    MetaImageHeader parsed = ParseMetaImageHeader(text.c_str());
    const ZipEntry* data = archive.FindEntry(dataName);
    if (!data)
        throw std::runtime_error(missingText);
    std::size_t voxelSize = VoxelSize(type);
    std::size_t voxelCount = 0;
    if (!CountVoxels(parsed.dimensions, voxelSize, &voxelCount) || voxelCount == 0
        || voxelCount * voxelSize != data->uncompressedSize)
        throw std::runtime_error(sizeText);
    std::unique_ptr<Image3d> volume = Image3d::Create(type);
    volume->ReadMetaImage(text.c_str(), data->uncompressedSize);
    archive.ExtractEntry(*data, static_cast<unsigned char*>(volume->Data()));
    return volume;
}
