#pragma once

#include "core/IOStream.h"
#include "core/MemoryCursor.h"

#include <vector>

// A stream over a zero-filled buffer of fixed size that it owns: writing
// never grows it, only Resize does. Pointers into the buffer stay valid until
// the next Resize.
class MemoryStream : public IOStream
{
public:
    // Throws for a negative size.
    explicit MemoryStream(std::int64_t size);

    void Read(void* buffer, std::int64_t count) override;
    void Write(const void* data, std::int64_t count) override;
    std::int64_t Tell() override;
    void Seek(std::int64_t position) override;
    void Skip(std::int64_t offset) override;
    std::int64_t Size() override;

    virtual unsigned char* Data();
    virtual std::int64_t DataSize();
    virtual unsigned char* CurrentData();
    // New bytes are zero; the cursor keeps its offset unless it falls past
    // the new end, where it stops. Returns the byte at the cursor.
    virtual unsigned char* Resize(std::int64_t size);

private:
    std::vector<unsigned char> buffer;
    MemoryCursor cursor;
};
