#include "core/IOStream.h"

#include <stdexcept>

void IOStream::WriteString(const std::string& text)
{
    if (text.size() > 255)
        throw std::runtime_error("Could not write string to stream. The string was too long: " + text);
    // One write, so that a memory stream without room takes nothing at all.
    std::string record(1, static_cast<char>(text.size()));
    record += text;
    Write(record.data(), static_cast<std::int64_t>(record.size()));
}

void IOStream::ReadString(std::string* text)
{
    unsigned char length = 0;
    Read(&length, 1);
    std::string bytes(length, '\0');
    if (length != 0)
        Read(bytes.data(), length);
    *text = std::move(bytes);
}
