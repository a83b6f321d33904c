#pragma once

#include "core/LargeBuffer.h"

#include <cstdint>

// The bytes of a whole mesh or line file with a read position. Every read is
// checked against the bytes left, so a count read from the file can be
// checked before anything is allocated for it.
class MeshFileBytes
{
public:
    // Reads the whole file; false when it cannot be opened or read.
    bool Open(const char* path);
    // Reads from memory that the caller keeps alive.
    MeshFileBytes(const unsigned char* data, std::uint64_t size) : data(data), size(size) {}
    MeshFileBytes() = default;

    std::uint64_t Remaining() const { return size - position; }
    bool AtLeast(std::uint64_t count, std::uint64_t recordSize) const;

    // False, with nothing consumed, when too few bytes are left.
    bool ReadUInt16(std::uint16_t* value);
    bool ReadUInt32(std::uint32_t* value);
    // The next count bytes, or null when fewer are left.
    const unsigned char* Take(std::uint64_t count);
    void Rewind() { position = 0; }

private:
    LargeVector<unsigned char> storage;
    const unsigned char* data = nullptr;
    std::uint64_t size = 0;
    std::uint64_t position = 0;
};
