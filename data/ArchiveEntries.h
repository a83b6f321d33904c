#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

class Image3d;
class ZipReader;
struct ZipEntry;

// Whole entries of a data-set archive. Every size comes from the archive's
// directory, which the zip reader has held against the archive's own bytes,
// and sizes that a header claims are checked against it before anything is
// allocated.

// The entry's bytes as text. Throws for an entry too large for the XML and
// header readers.
std::string ExtractEntryText(ZipReader& archive, const ZipEntry& entry);

// The named entry's bytes when it has exactly `byteCount` of them; throws
// std::runtime_error `errorText` when it is missing or of another size.
std::vector<unsigned char> ExtractSizedEntry(ZipReader& archive, const char* name, std::uint64_t byteCount,
                                             const char* errorText);

// A volume of voxel type `type` sized by the MetaImage header `header` and
// filled from the raw entry `dataName` (the file the header names is not
// looked at). Throws `missingText` without the raw entry and `sizeText` when
// it does not hold exactly the voxels of the header; header errors pass on.
std::unique_ptr<Image3d> ExtractMetaImageVolume(ZipReader& archive, const ZipEntry& header, const char* dataName,
                                                const std::type_info& type, const char* missingText,
                                                const char* sizeText);
