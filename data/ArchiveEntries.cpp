/*
 * Pulls whole entries out of a ZipReader and checks each size before allocating. Text entries are
 * capped at INT_MAX, a sized entry must match the expected byte count, and a MetaImage header's
 * voxels must fill its raw entry exactly.
 */
#include "data/ArchiveEntries.h"

#include "atlas/VoxelCount.h"
#include "core/ZipReader.h"

#include <climits>
#include <stdexcept>

std::string ExtractEntryText(ZipReader& archive, const ZipEntry& entry)
{
    if (entry.uncompressedSize > static_cast<std::uint32_t>(INT_MAX))
        throw std::runtime_error("The data set's description is too large.");
    std::string text(entry.uncompressedSize, '\0');
    archive.ExtractEntry(entry, reinterpret_cast<unsigned char*>(text.data()));
    return text;
}

LargeVector<unsigned char> ExtractSizedEntry(ZipReader& archive, const char* name, std::uint64_t byteCount,
                                             const char* errorText)
{
    const ZipEntry* entry = archive.FindEntry(name);
    // A missing entry and one of the wrong size both raise the same caller-supplied message.
    if (!entry || entry->uncompressedSize != byteCount)
        throw std::runtime_error(errorText);
    // Left as the fresh memory holds it: the entry fills it all.
    LargeVector<unsigned char> bytes(entry->uncompressedSize);
    archive.ExtractEntry(*entry, bytes.data());
    return bytes;
}

MetaImageEntry FindMetaImageEntry(ZipReader& archive, const ZipEntry& header, const char* dataName,
                                  std::size_t voxelSize, const char* missingText, const char* sizeText)
{
    MetaImageEntry volume;
    volume.header = ParseMetaImageHeader(ExtractEntryText(archive, header).c_str());
    if (volume.header.elementSize != voxelSize)
        throw std::runtime_error("Pixel type found in mhd header file does not match expected pixel type");
    volume.data = archive.FindEntry(dataName);
    if (!volume.data)
        throw std::runtime_error(missingText);
    // Refused when CountVoxels returns false or counts no voxels, or when count times voxelSize
    // differs from the raw entry's size; 1000 two-byte voxels need exactly 2000 bytes.
    if (!CountVoxels(volume.header.dimensions, voxelSize, &volume.voxelCount) || volume.voxelCount == 0
        || volume.voxelCount * voxelSize != volume.data->uncompressedSize)
        throw std::runtime_error(sizeText);
    return volume;
}
