#pragma once

#include "core/LargeBuffer.h"
#include "core/ZipEntry.h"

#include <cstdint>
#include <vector>

class IOStream;

// Lists the stored and deflated files of a zip archive read from any stream
// and extracts them one at a time, checking each against its CRC-32.
// Folders, empty stored files and other methods are not listed. The stream is
// not owned and must outlive the reader.
class ZipReader
{
public:
    // Reads the whole central directory; throws on any structural problem,
    // including entries whose data cannot lie inside the archive, and on
    // Zip64 archives (more than 65,535 entries, or sizes and offsets of 4 GiB
    // and more), rather than read a part of one.
    explicit ZipReader(IOStream* stream);
    virtual ~ZipReader() = default;

    // In central-directory order.
    virtual const std::vector<ZipEntry>& Entries();
    // Exact, case-sensitive name; null when there is none.
    virtual const ZipEntry* FindEntry(const char* name);
    // out holds at least the entry's uncompressed size. Moves the stream
    // position; on failure out may be partly written.
    virtual void ExtractEntry(const ZipEntry& entry, unsigned char* out);

private:
    std::int64_t FindEndRecord();
    void ReadDirectory(std::int64_t endRecordPosition);
    bool HasZip64Locator(std::int64_t endRecordPosition);
    std::int64_t ReadDirectoryRecord(std::int64_t room);
    void CheckEntryFitsArchive(const ZipEntry& entry) const;
    void Inflate(const ZipEntry& entry, unsigned char* out);

    IOStream* stream;
    std::vector<ZipEntry> entries;
    std::int64_t directoryOffset = 0;
    LargeVector<unsigned char> compressedPiece;
};
