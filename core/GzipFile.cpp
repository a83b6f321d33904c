#include "core/GzipFile.h"

#include "core/LittleEndian.h"
#include "core/RawInflater.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace {

constexpr std::size_t kFixedHeaderSize = 10;
constexpr std::size_t kTrailerSize = 8;
constexpr unsigned kHeaderCrcFlag = 0x02;
constexpr unsigned kExtraFieldFlag = 0x04;
constexpr unsigned kNameFlag = 0x08;
constexpr unsigned kCommentFlag = 0x10;
// The first room for the output, as a multiple of the deflate data: volumes
// of counts mostly fit at once, and a forged length costs no more than this
// until the data itself asks for more.
constexpr std::size_t kFirstOutputRatio = 8;
constexpr std::size_t kSmallestFirstOutput = std::size_t{64} << 10;
// zlib counts input in unsigned ints.
constexpr std::size_t kLargestInputPiece = std::size_t{1} << 30;

[[noreturn]] void ThrowDecompressionError()
{
    throw std::runtime_error("Error while decompressing gzip stream.");
}

// Where the deflate data starts, past the optional fields that the flags
// announce; they must end before the trailer.
std::size_t DeflateDataStart(const unsigned char* file, std::size_t end)
{
    if (end < kFixedHeaderSize)
        ThrowDecompressionError();
    const unsigned flags = file[3];
    std::size_t at = kFixedHeaderSize;
    if (flags & kExtraFieldFlag) {
        if (end - at < 2)
            ThrowDecompressionError();
        std::size_t extraLength = LittleEndianUInt16(file + at);
        at += 2;
        if (end - at < extraLength)
            ThrowDecompressionError();
        at += extraLength;
    }
    for (unsigned zeroEnded : {kNameFlag, kCommentFlag}) {
        if (!(flags & zeroEnded))
            continue;
        const void* zero = std::memchr(file + at, 0, end - at);
        if (!zero)
            ThrowDecompressionError();
        at = static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - file) + 1;
    }
    if (flags & kHeaderCrcFlag) {
        if (end - at < 2)
            ThrowDecompressionError();
        at += 2;
    }
    return at;
}

}

void InflateGzipFile(const unsigned char* file, std::size_t size, LargeVector<unsigned char>& out)
{
    if (size < kFixedHeaderSize + kTrailerSize)
        ThrowDecompressionError();
    const std::size_t dataEnd = size - kTrailerSize;
    const std::uint32_t expectedCrc = LittleEndianUInt32(file + dataEnd);
    const std::uint32_t expectedLength = LittleEndianUInt32(file + dataEnd + 4);
    std::size_t at = DeflateDataStart(file, dataEnd);

    RawInflater raw;
    z_stream& inflater = raw.stream;
    if (!raw.Start())
        ThrowDecompressionError();
    out.clear();
    out.resize(std::min<std::size_t>(expectedLength,
                                     std::max(kSmallestFirstOutput, (dataEnd - at) * kFirstOutputRatio)));
    // zlib refuses a null output even when there is no room to fill.
    unsigned char noRoom = 0;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        if (inflater.avail_in == 0 && at < dataEnd) {
            std::size_t piece = std::min(dataEnd - at, kLargestInputPiece);
            inflater.next_in = const_cast<unsigned char*>(file + at);
            inflater.avail_in = static_cast<uInt>(piece);
            at += piece;
        }
        std::size_t produced = inflater.total_out;
        if (produced == out.size() && out.size() < expectedLength)
            out.resize(std::min<std::size_t>(expectedLength, out.size() * 2));
        std::size_t room = std::min(out.size() - produced, std::size_t{UINT_MAX});
        inflater.next_out = room != 0 ? out.data() + produced : &noRoom;
        inflater.avail_out = static_cast<uInt>(room);
        result = inflate(&inflater, Z_NO_FLUSH);
        // Z_BUF_ERROR: no progress, because the input ran out or the output
        // already holds all that the trailer announced.
        if (result != Z_OK && result != Z_STREAM_END)
            ThrowDecompressionError();
    }
    if (inflater.total_out != expectedLength
        || crc32_z(0, out.data(), static_cast<std::size_t>(inflater.total_out)) != expectedCrc)
        ThrowDecompressionError();
}
