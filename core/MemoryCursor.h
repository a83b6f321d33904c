#pragma once

#include <cstdint>

// The position inside a block of memory that the memory streams share, with
// the bounds checks that make a failed operation change nothing. The block
// itself belongs to the stream, which passes it in with each call.
class MemoryCursor
{
public:
    std::int64_t Position() const { return position; }

    void Read(const unsigned char* data, std::int64_t size, void* buffer, std::int64_t count);
    void Write(unsigned char* data, std::int64_t size, const void* source, std::int64_t count);
    void Seek(std::int64_t size, std::int64_t target);
    void Skip(std::int64_t size, std::int64_t offset);
    // Keeps the position inside a block that shrank to size bytes.
    void Clamp(std::int64_t size);

private:
    bool Fits(std::int64_t size, std::int64_t count) const;

    std::int64_t position = 0;
};
