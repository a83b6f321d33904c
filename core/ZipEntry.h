#pragma once

#include <cstdint>
#include <string>

// One file of a zip archive as its central directory describes it.
struct ZipEntry
{
    // The stored bytes, no conversion; "/" separates folders.
    std::string name;
    std::uint32_t compressedSize = 0;
    std::uint32_t uncompressedSize = 0;
    std::uint32_t localHeaderOffset = 0;
    std::uint32_t crc = 0;
    // 0 stored, 8 deflate.
    std::uint16_t compressionMethod = 0;
};
