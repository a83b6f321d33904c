#include "data/ProjectionStreamLines.h"

#include "core/FileStream.h"
#include "core/LittleEndian.h"
#include "data/StreamLineNormals.h"

#include <cmath>
#include <stdexcept>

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

// The line record at the stream's position, thinned. The buffers are the
// caller's and only grow, so that a few allocations serve every line; the
// line itself gets exactly the points it keeps.
void ReadLine(IOStream& stream, std::vector<unsigned char>& record, StreamLine& kept, StreamLine* line)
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

    kept.clear();
    kept.push_back(DecodePoint(record.data()));
    for (std::uint16_t i = 1; i < count; ++i) {
        StreamLinePoint point = DecodePoint(record.data() + i * kPointSize);
        if (FarEnough(kept.back().position, point.position))
            kept.push_back(point);
    }
    line->assign(kept.begin(), kept.end());
    ComputeStreamLineNormals(line);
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
    if (count > (stream.Size() - stream.Tell()) / kSmallestLineSize)
        ThrowUnrecognizedFormat();

    std::vector<StreamLine> read(count);
    std::vector<unsigned char> record;
    StreamLine kept;
    for (StreamLine& line : read)
        ReadLine(stream, record, kept, &line);
    lines = std::move(read);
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
    for (StreamLine& line : lines) {
        for (StreamLinePoint& point : line) {
            point.position.x = point.position.x * scale.x + offset.x;
            point.position.y = point.position.y * scale.y + offset.y;
            point.position.z = point.position.z * scale.z + offset.z;
        }
    }
}

const std::vector<StreamLine>& ProjectionStreamLines::GetLines() const
{
    return lines;
}
