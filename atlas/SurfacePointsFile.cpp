/*
 * Checks the header and that the whole body is present, reads the body in one block, and only then
 * decodes its 16-byte records into points.
 */
#include "atlas/SurfacePointsFile.h"

#include "core/FileStream.h"
#include "core/LittleEndian.h"

#include <boost/format.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

constexpr std::uint32_t kMagic = 0x99118822;
constexpr std::uint16_t kVersion = 1;
constexpr std::uint32_t kMaxPoints = 100000;
constexpr std::int64_t kRecordBytes = 16;

// Decodes the next four bytes as little-endian whatever the host's byte order.
std::uint32_t Read32(FileStream& stream)
{
    unsigned char bytes[4];
    stream.Read(bytes, sizeof bytes);
    return LittleEndianUInt32(bytes);
}

std::uint16_t Read16(FileStream& stream)
{
    unsigned char bytes[2];
    stream.Read(bytes, sizeof bytes);
    return LittleEndianUInt16(bytes);
}

[[noreturn]] void ThrowWrongFormat(const char* path)
{
    throw std::runtime_error(
        (boost::format("Unexpected surface points file format found while reading: %1%") % path).str());
}

}

void ReadSurfacePointsFile(const char* path, std::vector<SamplePoint>* points)
{
    FileStream stream(path, std::ios::in | std::ios::binary);
    if (Read32(stream) != kMagic)
        ThrowWrongFormat(path);
    if (Read16(stream) != kVersion)
        ThrowWrongFormat(path);
    std::uint32_t count = Read32(stream);
    if (count > kMaxPoints)
        ThrowWrongFormat(path);

    // At most 100000 records of 16 bytes, so at most 1.6 MB; three points need 48 bytes.
    std::int64_t bytes = count * kRecordBytes;
    // Compared with the bytes left after the 10-byte header, so the buffer is never sized beyond
    // the file.
    if (stream.Size() - stream.Tell() < bytes)
        throw std::runtime_error("Error while reading file.");
    std::vector<unsigned char> records(static_cast<std::size_t>(bytes));
    stream.Read(records.data(), bytes);

    // Reserving once keeps push_back from reallocating while the records are decoded.
    points->reserve(points->size() + count);
    for (const unsigned char* record = records.data(); record != records.data() + bytes; record += kRecordBytes) {
        SamplePoint point;
        // Record layout: id at byte 0, then x, y, z as floats at bytes 4, 8 and 12.
        point.id = static_cast<std::int32_t>(LittleEndianUInt32(record));
        point.x = LittleEndianFloat32(record + 4);
        point.y = LittleEndianFloat32(record + 8);
        point.z = LittleEndianFloat32(record + 12);
        points->push_back(point);
    }
}
