#pragma once

#include "core/IOStream.h"
#include "core/MemoryCursor.h"

// A read-only stream over memory that somebody else owns and that must
// outlive it, such as a downloaded body. Nothing is copied.
class MemoryStreamRef : public IOStream
{
public:
    // Throws for a negative size, or a null block that claims bytes.
    MemoryStreamRef(const void* data, std::int64_t size);

    void Read(void* buffer, std::int64_t count) override;
    // Always throws.
    void Write(const void* data, std::int64_t count) override;
    std::int64_t Tell() override;
    void Seek(std::int64_t position) override;
    void Skip(std::int64_t offset) override;
    std::int64_t Size() override;

private:
    const unsigned char* begin;
    std::int64_t size;
    MemoryCursor cursor;
};
