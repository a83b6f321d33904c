#pragma once

#include <bit>
#include <cstdint>

// Numbers stored little-endian in files, decoded byte by byte so that the
// host's byte order and alignment never matter.

inline std::uint16_t LittleEndianUInt16(const unsigned char* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

inline std::uint32_t LittleEndianUInt32(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
        | static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

inline float LittleEndianFloat32(const unsigned char* bytes)
{
    return std::bit_cast<float>(LittleEndianUInt32(bytes));
}
