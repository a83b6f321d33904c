#include "data/ProjectionStreamLines.h"

#include "core/FileStream.h"
#include "core/LittleEndian.h"
#include "data/StreamLineNormals.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::uint32_t kMagic = 0xEEEE0120;
constexpr std::uint16_t kVersion = 2;
constexpr std::int64_t kPointSize = 5 * sizeof(float);
// A point count and at least one point.
constexpr std::int64_t kSmallestLineSize = 2 + kPointSize;
// Dense tracer paths keep a point only this far from the last kept one on
// some axis.
constexpr float kThinningDistance = 0.25f;

[[noreturn]] void ThrowUnrecognizedFormat()
{
    throw std::runtime_error("Projection line data format unrecognized.");
}

StreamLinePoint DecodePoint(const unsigned char* bytes)
{
    StreamLinePoint point;
    point.position = Vector3{LittleEndianFloat32(bytes), LittleEndianFloat32(bytes + 4), LittleEndianFloat32(bytes + 8)};
    point.a = LittleEndianFloat32(bytes + 12);
    point.b = LittleEndianFloat32(bytes + 16);
    return point;
}

bool FarEnough(const Vector3& from, const Vector3& to)
{
    return std::fabs(to.x - from.x) >= kThinningDistance || std::fabs(to.y - from.y) >= kThinningDistance
        || std::fabs(to.z - from.z) >= kThinningDistance;
}

// Appends the kept points of the line record at the stream's position, with
// their normals, and returns how many there are. The record buffer is the
// caller's and only grows, so that a few allocations serve every line.
std::size_t ReadLine(IOStream& stream, std::vector<unsigned char>& record, LargeVector<StreamLinePoint>& points)
{
    unsigned char countBytes[2];
    stream.Read(countBytes, 2);
    std::uint16_t count = LittleEndianUInt16(countBytes);
    if (count == 0)
        ThrowUnrecognizedFormat();
    std::int64_t recordSize = count * kPointSize;
    if (static_cast<std::int64_t>(record.size()) < recordSize)
        record.resize(recordSize);
    stream.Read(record.data(), recordSize);

    std::size_t first = points.size();
    points.push_back(DecodePoint(record.data()));
    Vector3 last = points.back().position;
    for (std::uint16_t i = 1; i < count; ++i) {
        StreamLinePoint point = DecodePoint(record.data() + i * kPointSize);
        if (FarEnough(last, point.position)) {
            points.push_back(point);
            last = point.position;
        }
    }
    std::size_t kept = points.size() - first;
    ComputeStreamLineNormals(std::span(points.data() + first, kept));
    return kept;
}

}

void ProjectionStreamLines::Read(IOStream& stream)
{
    unsigned char header[4];
    stream.Read(header, 4);
    if (LittleEndianUInt32(header) != kMagic)
        ThrowUnrecognizedFormat();
    stream.Read(header, 2);
    if (LittleEndianUInt16(header) != kVersion)
        throw std::runtime_error("Projection line data version unrecognized.");
    stream.Read(header, 4);
    std::uint32_t count = LittleEndianUInt32(header);
    const std::int64_t remaining = stream.Size() - stream.Tell();
    if (count > remaining / kSmallestLineSize)
        ThrowUnrecognizedFormat();

    // Room for every point the rest of the stream can hold, so that the
    // points never move while the lines are cut out of them.
    LargeVector<StreamLinePoint> readPoints;
    readPoints.reserve(static_cast<std::size_t>((remaining - 2 * std::int64_t{count}) / kPointSize));
    LargeVector<StreamLine> readLines;
    readLines.reserve(count);
    std::vector<unsigned char> record;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::size_t kept = ReadLine(stream, record, readPoints);
        readLines.emplace_back(readPoints.data() + readPoints.size() - kept, kept);
    }
    points = std::move(readPoints);
    lines = std::move(readLines);
}

void ProjectionStreamLines::ReadFile(const char* path)
{
    FileStream file(path, std::ios::in | std::ios::binary);
    Read(file);
    file.Close();
}

void ProjectionStreamLines::Transform(const Vector3& scale, const Vector3& offset)
{
    if (scale.x == 1 && scale.y == 1 && scale.z == 1 && offset.x == 0 && offset.y == 0 && offset.z == 0)
        return;
    for (StreamLinePoint& point : points) {
        point.position.x = point.position.x * scale.x + offset.x;
        point.position.y = point.position.y * scale.y + offset.y;
        point.position.z = point.position.z * scale.z + offset.z;
    }
}

std::span<const StreamLine> ProjectionStreamLines::GetLines() const
{
    return lines;
}
