/*
 * Builds a PNG file in memory and then writes it out. Each pixel becomes a filtered RGBA scanline
 * byte, zlib's compress2 deflates the whole image, and the result is written as the signature
 * followed by the IHDR, IDAT and IEND chunks. PutChunk frames each chunk with its length and CRC,
 * and PutBigEndian supplies the most-significant-byte-first integers that both the chunk frames
 * and the header fields use.
 */
#pragma once

// Writes RGBA pixels as a PNG file with zlib, for the programs that show
// what the scene drew.

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

namespace png_detail {

inline void PutBigEndian(std::vector<unsigned char>& out, std::uint32_t value)
{
    // Shifts of 24, 16, 8 and 0 emit the most significant byte first, so 0x12345678 becomes 12 34
    // 56 78.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

inline void PutChunk(std::ofstream& file, const char* type, const std::vector<unsigned char>& data)
{
    std::vector<unsigned char> chunk;
    // 12 extra bytes hold the 4-byte length, the 4-byte type and the 4-byte CRC.
    chunk.reserve(12 + data.size());
    PutBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
    // Only the first four characters of `type` are copied.
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The CRC covers the type and the data but not the length, so it starts four bytes in.
    uLong crc = crc32(0L, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
    PutBigEndian(chunk, static_cast<std::uint32_t>(crc));
    file.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
}

}

// `pixels`: one 0xAABBGGRR word a pixel, rows from the top down. Alpha is
// written as opaque: the scene's clear alpha says nothing about the picture.
inline void WritePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels)
{
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + 4 * static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y) {
        // Each row starts with filter byte 0 (none), which makes a row 1 + 4 * width bytes,
        // matching the reserve.
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            // `pixels` must hold at least width * height words, because the index is not checked.
            std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                         static_cast<std::size_t>(x)];
            // The low byte is red: 0xFF332211 writes 0x11, 0x22, 0x33 and then 255.
            raw.push_back(static_cast<unsigned char>(pixel));
            raw.push_back(static_cast<unsigned char>(pixel >> 8));
            raw.push_back(static_cast<unsigned char>(pixel >> 16));
            raw.push_back(255);
        }
    }
    // compressBound gives the worst-case size. compress2 overwrites packedSize with the real
    // length, and the resize trims the buffer to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
        throw std::runtime_error("The picture could not be compressed.");
    packed.resize(packedSize);

    // The file is opened only after compression succeeds, so a failed compression leaves no file
    // behind.
    std::ofstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("Could not write " + path);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    file.write(reinterpret_cast<const char*>(signature), sizeof signature);
    std::vector<unsigned char> header;
    png_detail::PutBigEndian(header, static_cast<std::uint32_t>(width));
    png_detail::PutBigEndian(header, static_cast<std::uint32_t>(height));
    // The five bytes are bit depth 8, colour type 6 (RGBA), compression 0, filter 0 and no
    // interlace.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    png_detail::PutChunk(file, "IHDR", header);
    png_detail::PutChunk(file, "IDAT", packed);
    png_detail::PutChunk(file, "IEND", {});
}

}
