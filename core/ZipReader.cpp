#include "core/ZipReader.h"

#include "core/IOStream.h"
#include "core/LittleEndian.h"
#include "core/RawInflater.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

constexpr std::uint32_t kEndRecordSignature = 0x06054b50;
constexpr std::uint32_t kDirectoryRecordSignature = 0x02014b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::int64_t kZip64LocatorSize = 20;
constexpr std::int64_t kEndRecordSize = 22;
constexpr std::int64_t kDirectoryRecordSize = 46;
constexpr std::int64_t kLocalHeaderSize = 30;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;

// Compressed bytes are read in pieces this large while they are inflated.
constexpr std::int64_t kInflateInputSize = 256 * 1024;

// The end record is looked for in blocks this large, read backwards.
constexpr std::int64_t kSearchBlockSize = 64 * 1024;

// No deflate stream expands its input more than this, so a larger claimed
// size belongs to a damaged archive; refusing it keeps callers from
// allocating room for it.
constexpr std::int64_t kMaximumDeflateRatio = 1032;

[[noreturn]] void ThrowUnrecognizedFormat()
{
    throw std::runtime_error("Unrecognized zip stream format");
}

[[noreturn]] void ThrowInvalidStream()
{
    throw std::runtime_error("Invalid zip stream");
}

[[noreturn]] void ThrowZip64()
{
    throw std::runtime_error("Zip64 archives are not supported.");
}

[[noreturn]] void ThrowReadError()
{
    throw std::runtime_error("Error while reading zip stream.");
}

bool IsStraightCopy(const ZipEntry& entry)
{
    return entry.compressionMethod == kStored && entry.compressedSize == entry.uncompressedSize;
}

}

ZipReader::ZipReader(IOStream* stream)
    : stream(stream)
{
    if (!stream)
        throw std::runtime_error("Unexpected empty I/O stream");
    if (stream->Size() < kEndRecordSize)
        throw std::runtime_error("Unexpected end of I/O stream");
    std::int64_t endRecordPosition = FindEndRecord();
    if (endRecordPosition < 0)
        ThrowUnrecognizedFormat();
    ReadDirectory(endRecordPosition);
}

// The last signature wins, looking back from the latest place an end record
// fits; one at offset 22 or less is not taken.
std::int64_t ZipReader::FindEndRecord()
{
    const std::int64_t lowest = kEndRecordSize + 1;
    std::int64_t highest = stream->Size() - kEndRecordSize;
    std::vector<unsigned char> block;
    while (highest >= lowest) {
        std::int64_t low = std::max(lowest, highest - kSearchBlockSize + 1);
        // Three bytes more, so a signature across the block's end is seen.
        block.resize(static_cast<std::size_t>(highest - low + 4));
        stream->Seek(low);
        stream->Read(block.data(), static_cast<std::int64_t>(block.size()));
        for (std::int64_t position = highest; position >= low; --position) {
            if (LittleEndianUInt32(block.data() + (position - low)) == kEndRecordSignature)
                return position;
        }
        highest = low - 1;
    }
    return -1;
}

void ZipReader::ReadDirectory(std::int64_t endRecordPosition)
{
    unsigned char record[kEndRecordSize];
    stream->Seek(endRecordPosition);
    stream->Read(record, kEndRecordSize);
    std::uint16_t count = LittleEndianUInt16(record + 10);
    directoryOffset = LittleEndianUInt32(record + 16);
    // A count of 0xFFFF can be the true count of a classic archive; only the
    // locator of a Zip64 end record says that it stands for more.
    if (directoryOffset == 0xFFFFFFFF || (count == 0xFFFF && HasZip64Locator(endRecordPosition)))
        ThrowZip64();
    if (count == 0)
        ThrowUnrecognizedFormat();
    if (directoryOffset + count * kDirectoryRecordSize > endRecordPosition)
        ThrowInvalidStream();

    entries.reserve(count);
    stream->Seek(directoryOffset);
    std::int64_t recordPosition = directoryOffset;
    for (int index = 0; index < count; ++index)
        recordPosition += ReadDirectoryRecord(endRecordPosition - recordPosition);
}

bool ZipReader::HasZip64Locator(std::int64_t endRecordPosition)
{
    if (endRecordPosition < kZip64LocatorSize)
        return false;
    unsigned char signature[4];
    stream->Seek(endRecordPosition - kZip64LocatorSize);
    stream->Read(signature, 4);
    return LittleEndianUInt32(signature) == kZip64LocatorSignature;
}

// Returns the record's length, which must fit in the room left before the
// end record.
std::int64_t ZipReader::ReadDirectoryRecord(std::int64_t room)
{
    if (room < kDirectoryRecordSize)
        ThrowInvalidStream();
    unsigned char record[kDirectoryRecordSize];
    stream->Read(record, kDirectoryRecordSize);
    if (LittleEndianUInt32(record) != kDirectoryRecordSignature)
        ThrowInvalidStream();

    ZipEntry entry;
    entry.compressionMethod = LittleEndianUInt16(record + 10);
    entry.crc = LittleEndianUInt32(record + 16);
    entry.compressedSize = LittleEndianUInt32(record + 20);
    entry.uncompressedSize = LittleEndianUInt32(record + 24);
    std::uint16_t nameLength = LittleEndianUInt16(record + 28);
    std::uint16_t extraLength = LittleEndianUInt16(record + 30);
    std::uint16_t commentLength = LittleEndianUInt16(record + 32);
    std::uint16_t startDisk = LittleEndianUInt16(record + 34);
    entry.localHeaderOffset = LittleEndianUInt32(record + 42);
    std::int64_t length = kDirectoryRecordSize + nameLength + extraLength + commentLength;
    if (length > room)
        ThrowInvalidStream();

    bool listed = nameLength != 0
        && (entry.compressionMethod == kDeflated || (entry.compressionMethod == kStored && entry.uncompressedSize > 0));
    if (listed) {
        // Their true values are in a Zip64 extra field.
        if (entry.compressedSize == 0xFFFFFFFF || entry.uncompressedSize == 0xFFFFFFFF
            || entry.localHeaderOffset == 0xFFFFFFFF)
            ThrowZip64();
        if (startDisk != 0)
            throw std::runtime_error("Split zip files not supported.");
        CheckEntryFitsArchive(entry);
        entry.name.resize(nameLength);
        stream->Read(entry.name.data(), nameLength);
        entries.push_back(std::move(entry));
    } else {
        stream->Skip(nameLength);
    }
    stream->Skip(std::int64_t(extraLength) + commentLength);
    return length;
}

// Every file's data comes before the central directory.
void ZipReader::CheckEntryFitsArchive(const ZipEntry& entry) const
{
    std::int64_t compressedSize = entry.compressedSize;
    if (entry.localHeaderOffset + kLocalHeaderSize + compressedSize > directoryOffset)
        ThrowInvalidStream();
    if (!IsStraightCopy(entry) && entry.uncompressedSize > compressedSize * kMaximumDeflateRatio)
        ThrowInvalidStream();
}

const std::vector<ZipEntry>& ZipReader::Entries()
{
    return entries;
}

const ZipEntry* ZipReader::FindEntry(const char* name)
{
    if (!name)
        return nullptr;
    for (const ZipEntry& entry : entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

void ZipReader::ExtractEntry(const ZipEntry& entry, unsigned char* out)
{
    unsigned char header[kLocalHeaderSize];
    stream->Seek(entry.localHeaderOffset);
    stream->Read(header, kLocalHeaderSize);
    std::int64_t dataOffset = entry.localHeaderOffset + kLocalHeaderSize + LittleEndianUInt16(header + 26) + LittleEndianUInt16(header + 28);
    if (dataOffset + entry.compressedSize > directoryOffset)
        ThrowReadError();
    stream->Seek(dataOffset);

    if (IsStraightCopy(entry))
        stream->Read(out, entry.uncompressedSize);
    else
        Inflate(entry, out);

    std::uint32_t expectedCrc = entry.crc != 0 ? entry.crc : LittleEndianUInt32(header + 14);
    if (expectedCrc != 0 && crc32_z(0, out, entry.uncompressedSize) != expectedCrc)
        throw std::runtime_error("CRC error while reading zip stream.");
}

// The compressed bytes go through a piece of memory that the reader keeps,
// so that no entry needs fresh room for all of them; the entry must end
// exactly where the directory says.
void ZipReader::Inflate(const ZipEntry& entry, unsigned char* out)
{
    if (entry.compressedSize == 0 && entry.uncompressedSize == 0)
        return;
    RawInflater raw;
    z_stream& inflater = raw.stream;
    if (!raw.Start())
        ThrowReadError();
    // zlib refuses a null output even when there is no room to fill.
    unsigned char noRoom = 0;
    inflater.next_out = entry.uncompressedSize != 0 ? out : &noRoom;
    inflater.avail_out = entry.uncompressedSize;
    std::int64_t unread = entry.compressedSize;
    int result = Z_OK;
    while (result == Z_OK) {
        if (inflater.avail_in == 0 && unread > 0) {
            std::int64_t piece = std::min(unread, kInflateInputSize);
            compressedPiece.resize(static_cast<std::size_t>(kInflateInputSize));
            stream->Read(compressedPiece.data(), piece);
            unread -= piece;
            inflater.next_in = compressedPiece.data();
            inflater.avail_in = static_cast<uInt>(piece);
        }
        // zlib answers Z_BUF_ERROR rather than Z_OK once it cannot move on.
        result = inflate(&inflater, unread == 0 ? Z_FINISH : Z_NO_FLUSH);
    }
    if (result != Z_STREAM_END || inflater.total_out != entry.uncompressedSize)
        ThrowReadError();
}
