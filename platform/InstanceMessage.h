#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// What a later start of the program hands to the first instance: a link
// (copy data with its identifier), a shell command (execute), or only the
// wish to be brought to the front (activate). Text is UTF-16, as the
// receiver counts it in code units.
struct InstanceMessage
{
    enum class Kind : std::uint32_t
    {
        CopyData = 1,
        Execute = 2,
        Activate = 3,
    };

    Kind kind = Kind::Activate;
    std::uint32_t identifier = 0;
    std::u16string text;
};

// The bytes of one message on the wire: kind, identifier and the text's
// byte length as little-endian 32-bit numbers, then the text as UTF-16LE.
constexpr std::size_t kInstanceMessageHeaderSize = 12;
// A longer text is refused before anything is allocated for it.
constexpr std::uint32_t kInstanceMessageMaxTextBytes = 1 << 20;

std::string EncodeInstanceMessage(const InstanceMessage& message);

// The text's byte length that a header announces, or nothing when the
// header is not one of ours or announces too much.
std::optional<std::uint32_t> InstanceMessageTextBytes(const unsigned char* header);

// A whole message, header and text; nothing unless the bytes are exactly
// one message. An odd byte length drops its last byte, as a text is read in
// whole code units.
std::optional<InstanceMessage> DecodeInstanceMessage(const unsigned char* data, std::size_t length);
