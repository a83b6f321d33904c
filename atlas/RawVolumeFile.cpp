/*
 * Reads and writes headerless volume files slice by slice, with progress that can cancel.
 * StreamHolds checks the remaining length before a caller sizes a buffer. ReadRawSlices then fills
 * that buffer in passes of kSlicesPerRead slices, and WriteRawVolumeFile writes a buffer out in
 * passes of kSlicesPerWrite slices. Both ask a SliceProgress before each pass whether to go on.
 * Bytes are copied unchanged, which is why the static_assert limits the code to little-endian
 * hosts.
 */
#include "atlas/RawVolumeFile.h"

#include "atlas/SliceProgress.h"
#include "core/FileHelpers.h"

#include <boost/format.hpp>

#include <algorithm>
#include <bit>
#include <fstream>
#include <stdexcept>

static_assert(std::endian::native == std::endian::little, "raw volume files hold little-endian voxels");

namespace {

const unsigned kSlicesPerRead = 8;
const unsigned kSlicesPerWrite = 2;

std::runtime_error WriteFailure(const char* path, std::uint64_t volumeBytes)
{
    // The volume size is given in whole megabytes, rounded down, so 3,000,000 bytes reads as 2 MB.
    return std::runtime_error(
        (boost::format("Could not write image file: %1%.Please make sure you have %2% MB of free space.") % path %
         (volumeBytes / 1048576))
            .str());
}

}

bool StreamHolds(std::istream& stream, std::uint64_t bytes)
{
    // The read position is restored afterwards, so the next read starts where it did before.
    std::istream::pos_type start = stream.tellg();
    stream.seekg(0, std::ios::end);
    std::istream::pos_type end = stream.tellg();
    stream.seekg(start);
    // A stream that cannot report or restore its position counts as too short.
    if (start == std::istream::pos_type(-1) || end == std::istream::pos_type(-1) || !stream)
        return false;
    return static_cast<std::uint64_t>(end - start) >= bytes;
}

bool ReadRawSlices(std::istream& stream, unsigned char* bytes, std::size_t sliceBytes, unsigned sliceCount,
                   TaskProgress* progress)
{
    SliceProgress slices(progress, sliceCount);
    for (unsigned done = 0; done < sliceCount;) {
        // The last pass takes whatever remains, so 20 slices are read as 8, 8 and 4.
        unsigned pass = std::min(kSlicesPerRead, sliceCount - done);
        // BeforePass gets the slice count reached after this pass, and false cancels the read
        // before the pass is read.
        if (!slices.BeforePass(done + pass))
            return false;
        std::streamsize length = static_cast<std::streamsize>(pass * sliceBytes);
        // Slices lie back to back, so a pass starts at done * sliceBytes.
        if (!stream.read(reinterpret_cast<char*>(bytes + done * sliceBytes), length))
            throw std::runtime_error("Could not read image file.");
        done += pass;
    }
    return true;
}

bool WriteRawVolumeFile(const char* path, const unsigned char* bytes, std::size_t sliceBytes, unsigned sliceCount,
                        TaskProgress* progress)
{
    std::fstream stream;
    OpenFileStream(stream, path, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!stream)
        throw std::runtime_error((boost::format("Could not create image file for writing: %1%.Please make sure this "
                                                "path exists and you have write permissions.") %
                                  path)
                                     .str());
    // The size is computed in 64 bits for the error sentence, so a large volume does not wrap.
    std::uint64_t volumeBytes = static_cast<std::uint64_t>(sliceBytes) * sliceCount;
    bool written = true;
    try {
        SliceProgress slices(progress, sliceCount);
        for (unsigned done = 0; done < sliceCount;) {
            unsigned pass = std::min(kSlicesPerWrite, sliceCount - done);
            // A cancel still reaches the close below, and the partial file is then removed.
            if (!slices.BeforePass(done + pass)) {
                written = false;
                break;
            }
            std::streamsize length = static_cast<std::streamsize>(pass * sliceBytes);
            if (!stream.write(reinterpret_cast<const char*>(bytes + done * sliceBytes), length))
                throw WriteFailure(path, volumeBytes);
            done += pass;
        }
        // The disk may turn out to be full only when the last bytes are
        // flushed: that is a failed write too, not a finished file.
        stream.close();
        if (written && stream.fail())
            throw WriteFailure(path, volumeBytes);
    } catch (...) {
        // The stream is closed before the file is deleted, so no handle stays open on it.
        stream.close();
        RemoveFile(path);
        throw;
    }
    // A cancelled write leaves no partial file behind.
    if (!written)
        RemoveFile(path);
    return written;
}
