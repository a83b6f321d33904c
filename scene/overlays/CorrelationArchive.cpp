/*
 * Extracts a zip held in memory into the caller's buffer, taking the one entry the header
 * describes.
 */
#include "scene/overlays/CorrelationArchive.h"

#include "core/MemoryStreamRef.h"
#include "core/ZipReader.h"

#include <stdexcept>

void ReadCorrelationArchive(const unsigned char* data, int length, unsigned char* out, std::uint64_t byteCount)
{
    MemoryStreamRef stream(data, length);
    ZipReader reader(&stream);
    for (const ZipEntry& entry : reader.Entries())
    {
        if (entry.name.find(".raw") == std::string::npos)
            continue;
        // The size check comes before extraction, so a wrong-sized entry never writes into `out`.
        if (entry.uncompressedSize != byteCount)
            throw std::runtime_error("Correlation image in zip stream is wrong size.");
        reader.ExtractEntry(entry, out);
        return;
    }
    throw std::runtime_error("Correlation image not found in zip stream.");
}
