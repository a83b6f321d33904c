/*
 * Implements MeshFileBytes: Open loads a whole file into owned storage and points the read window
 * at it. Every read goes through Take, which hands out a pointer into the bytes and advances the
 * position only when enough bytes remain.
 */
#include "gl/MeshFileBytes.h"

#include "core/FileHelpers.h"
#include "core/LittleEndian.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

bool MeshFileBytes::Open(const char* path)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(OpenCFile(path, "rb"), std::fclose);
    if (!file)
        return false;
    struct stat status;
    if (fstat(fileno(file.get()), &status) != 0 || status.st_size < 0)
        return false;
    storage.resize(static_cast<std::size_t>(status.st_size));
    // An empty file skips fread, since its storage has nothing to read into.
    std::size_t got = storage.empty() ? 0 : std::fread(storage.data(), 1, storage.size(), file.get());
    // A file that shrank while it was read ends where the read ended.
    storage.resize(got);
    data = storage.data();
    size = got;
    position = 0;
    return true;
}

bool MeshFileBytes::AtLeast(std::uint64_t count, std::uint64_t recordSize) const
{
    // This divides instead of multiplying, so a huge count cannot overflow. With 10 bytes left and
    // 4-byte records, 2 fit and 3 do not; a record size of 0 always fits.
    return recordSize == 0 || count <= Remaining() / recordSize;
}

bool MeshFileBytes::ReadUInt16(std::uint16_t* value)
{
    const unsigned char* bytes = Take(2);
    if (!bytes)
        return false;
    *value = LittleEndianUInt16(bytes);
    return true;
}

bool MeshFileBytes::ReadUInt32(std::uint32_t* value)
{
    const unsigned char* bytes = Take(4);
    if (!bytes)
        return false;
    *value = LittleEndianUInt32(bytes);
    return true;
}

const unsigned char* MeshFileBytes::Take(std::uint64_t count)
{
    // Comparing with Remaining, rather than adding count to position, keeps a huge count from
    // wrapping round.
    if (count > Remaining())
        return nullptr;
    const unsigned char* start = data + position;
    position += count;
    return start;
}
