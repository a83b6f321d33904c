/*
 * Converts 8-bit volumes to and from JPEG slices. ReadJpegSliceFolder decodes one numbered file
 * per Z plane straight into the volume. WriteJpegSliceStackFile gathers each X plane into a
 * temporary image and encodes it after a leading offset table. The table is written twice: first
 * as zeros to reserve its bytes, then with the real image positions. A failed write deletes the
 * partial file.
 */
#include "atlas/JpegSliceFiles.h"

#include "atlas/SliceProgress.h"
#include "core/FileHelpers.h"
#include "core/JpegCodec.h"

#include <boost/format.hpp>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Each offset goes out lowest byte first, at the very start of the file, and the file position
// ends just after the table.
void WriteOffsetTable(FILE* file, const std::vector<std::int32_t>& offsets)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(offsets.size() * 4);
    for (std::int32_t offset : offsets) {
        auto value = static_cast<std::uint32_t>(offset);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<unsigned char>(value >> shift));
    }
    if (std::fseek(file, 0, SEEK_SET) != 0 || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        throw std::runtime_error("Could not write the slice offsets.");
}

void WriteSlices(FILE* file, const unsigned char* voxels, const unsigned dims[3])
{
    std::size_t dimX = dims[0], dimY = dims[1], dimZ = dims[2];
    // The zeros reserve 4 * dimX bytes, so the first image starts at that offset: at byte 8 when
    // dimX is 2.
    std::vector<std::int32_t> offsets(dimX, 0);
    WriteOffsetTable(file, offsets);
    std::vector<unsigned char> plane(dimY * dimZ);
    for (std::size_t x = 0; x < dimX; ++x) {
        unsigned char* pixel = plane.data();
        // Rows run over z and columns over y. For dims 2, 3, 4, voxel (1, 2, 3) is index 1 + 2*2 +
        // 3*6 = 23, and it lands in row 3, column 2 of the X=1 image.
        for (std::size_t z = 0; z < dimZ; ++z) {
            for (std::size_t y = 0; y < dimY; ++y)
                *pixel++ = voxels[x + y * dimX + z * dimX * dimY];
        }
        long position = std::ftell(file);
        // Offsets are signed 32-bit, so a position past the int32 maximum cannot be recorded in
        // the table.
        if (position < 0 || position > std::numeric_limits<std::int32_t>::max())
            throw std::runtime_error("The slice stack is too large for its offset table.");
        offsets[x] = static_cast<std::int32_t>(position);
        WriteGrayJpegFile(file, plane.data(), static_cast<int>(dimY), static_cast<int>(dimZ));
    }
    WriteOffsetTable(file, offsets);
}

}

bool ReadJpegSliceFolder(const char* folder, unsigned char* voxels, const unsigned dims[3], TaskProgress* progress)
{
    std::string failure = std::string("Error reading atlas slices at ") + folder;
    // This is computed in size_t so that z * planeSize below does not wrap in unsigned int
    // arithmetic.
    std::size_t planeSize = static_cast<std::size_t>(dims[0]) * dims[1];
    SliceProgress slices(progress, dims[2]);
    for (unsigned z = 0; z < dims[2]; ++z) {
        if (!slices.BeforePass(z + 1))
            return false;
        // z = 7 gives "007.jpg"; from 1000 up, the name simply grows to four digits.
        std::string name = (boost::format("%03d.jpg") % z).str();
        std::string path = (std::filesystem::path(folder) / name).string();
        CFile file(OpenCFile(path.c_str(), "rb"));
        if (!file)
            throw std::runtime_error(failure);
        ReadGrayJpegFile(file.get(), voxels + z * planeSize, static_cast<int>(dims[0]), static_cast<int>(dims[1]));
    }
    return true;
}

bool WriteJpegSliceStackFile(const char* path, const unsigned char* voxels, const unsigned dims[3])
{
    CFile file(OpenCFile(path, "wb"));
    if (!file)
        return false;
    try {
        WriteSlices(file.get(), voxels, dims);
        // The handle is released before fclose so that reset in the catch block does not close it
        // a second time. The fclose result is checked because buffered bytes may only fail to
        // write at close.
        if (std::fclose(file.release()) != 0)
            throw std::runtime_error("Could not write the slice stack file.");
    } catch (...) {
        // The handle is closed first, so the file is no longer open when it is removed.
        file.reset();
        RemoveFile(path);
        throw;
    }
    return true;
}
