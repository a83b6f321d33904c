#pragma once

#include <cstdint>
#include <string>

// A binary stream over a file or memory. Every operation does all it was
// asked or throws std::runtime_error with the sentence the user sees; there
// are no partial results. Positions, sizes and counts are bytes from the
// start of the stream, in 64 bits so that sums read from files cannot wrap.
class IOStream
{
public:
    virtual ~IOStream() = default;

    // A negative count fails like a read or write past the end.
    virtual void Read(void* buffer, std::int64_t count) = 0;
    virtual void Write(const void* data, std::int64_t count) = 0;
    virtual std::int64_t Tell() = 0;
    virtual void Seek(std::int64_t position) = 0;
    // Relative to the current position; negative offsets move back.
    virtual void Skip(std::int64_t offset) = 0;
    virtual std::int64_t Size() = 0;

    // One length byte, then the bytes: at most 255 of them.
    virtual void WriteString(const std::string& text);
    // A length of 0 empties the string.
    virtual void ReadString(std::string* text);
};
