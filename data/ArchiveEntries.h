#pragma once

#include "atlas/MetaImageHeader.h"
#include "core/LargeBuffer.h"

#include <cstddef>
#include <cstdint>
#include <string>

class ZipReader;
struct ZipEntry;

// Whole entries of a data-set archive. Every size comes from the archive's
// directory, which the zip reader has held against the archive's own bytes,
// and sizes that a header claims are checked against it before anything is
// allocated.

// The entry's bytes as text. Throws for an entry too large for the XML and
// header readers.
std::string ExtractEntryText(ZipReader& archive, const ZipEntry& entry);

// The named entry's bytes when it has exactly `byteCount` of them, on memory
// for big buffers; throws std::runtime_error `errorText` when it is missing or
// of another size.
LargeVector<unsigned char> ExtractSizedEntry(ZipReader& archive, const char* name, std::uint64_t byteCount,
                                             const char* errorText);

// The raw entry `dataName` of the voxels that the MetaImage header entry
// `header` describes (the file the header names is not looked at), checked
// to hold exactly the header's voxels of `voxelSize` bytes. Throws
// `missingText` without the raw entry and `sizeText` for another size;
// header errors pass on.
struct MetaImageEntry
{
    MetaImageHeader header;
    std::size_t voxelCount = 0;
    const ZipEntry* data = nullptr;
};
MetaImageEntry FindMetaImageEntry(ZipReader& archive, const ZipEntry& header, const char* dataName,
                                  std::size_t voxelSize, const char* missingText, const char* sizeText);
