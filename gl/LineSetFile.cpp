/*
 * Reads a line file: a 32-bit line count, then for each line a 16-bit point count and its 40-byte
 * point records. Each point is copied byte for byte into a LineSetPoint, and any shortfall throws
 * with the path.
 */
#include "gl/LineSetFile.h"

#include "gl/MeshFileBytes.h"

#include <bit>
#include <cstring>
#include <stdexcept>

static_assert(std::endian::native == std::endian::little, "line records are copied as stored");

namespace {

[[noreturn]] void ThrowLineReadError(const std::string& path)
{
    throw std::runtime_error("Error while reading line file: " + path);
}

}

std::vector<LineSetLine> ParseLineSetFile(MeshFileBytes& bytes, const std::string& path)
{
    std::uint32_t lineCount = 0;
    // Every line needs at least its two-byte count, so a line count the remaining bytes cannot
    // hold is refused before the vector is sized; for example, 1000 lines with 100 bytes left.
    if (!bytes.ReadUInt32(&lineCount) || !bytes.AtLeast(lineCount, sizeof(std::uint16_t)))
        ThrowLineReadError(path);
    std::vector<LineSetLine> lines(lineCount);
    for (LineSetLine& line : lines) {
        std::uint16_t count = 0;
        if (!bytes.ReadUInt16(&count))
            ThrowLineReadError(path);
        // The count is widened to 64 bits before multiplying; the most one line can ask for is
        // 65535 points of 40 bytes, which is 2621400 bytes.
        const unsigned char* points = bytes.Take(std::uint64_t{count} * sizeof(LineSetPoint));
        if (!points)
            ThrowLineReadError(path);
        line.resize(count);
        if (count > 0)
            std::memcpy(line.data(), points, count * sizeof(LineSetPoint));
    }
    return lines;
}
