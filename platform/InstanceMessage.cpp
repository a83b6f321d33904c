/*
 * Turns an InstanceMessage into its wire bytes and back: a twelve-byte header of three
 * little-endian 32-bit numbers, then the text as UTF-16LE. InstanceMessageTextBytes checks a
 * header on its own, so a reader can learn how many text bytes to expect before it holds them.
 * DecodeInstanceMessage applies the same check and then requires the length to match exactly.
 */
#include "platform/InstanceMessage.h"

namespace {

// Lowest byte first, so 0x01020304 appends 04 03 02 01.
void AppendUint32(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

std::uint32_t ReadUint32(const unsigned char* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// Accepts 1 to 3, from CopyData to Activate; 0 or 4 is refused.
bool IsKnownKind(std::uint32_t kind)
{
    return kind >= static_cast<std::uint32_t>(InstanceMessage::Kind::CopyData) &&
           kind <= static_cast<std::uint32_t>(InstanceMessage::Kind::Activate);
}

}

std::string EncodeInstanceMessage(const InstanceMessage& message)
{
    std::string out;
    out.reserve(kInstanceMessageHeaderSize + message.text.size() * 2);
    AppendUint32(out, static_cast<std::uint32_t>(message.kind));
    AppendUint32(out, message.identifier);
    AppendUint32(out, static_cast<std::uint32_t>(message.text.size() * 2));
    for (char16_t unit : message.text) {
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
    }
    return out;
}

// The header must hold at least kInstanceMessageHeaderSize bytes. The length is read at offset 8,
// after kind and identifier.
std::optional<std::uint32_t> InstanceMessageTextBytes(const unsigned char* header)
{
    std::uint32_t bytes = ReadUint32(header + 8);
    if (!IsKnownKind(ReadUint32(header)) || bytes > kInstanceMessageMaxTextBytes)
        return std::nullopt;
    return bytes;
}

std::optional<InstanceMessage> DecodeInstanceMessage(const unsigned char* data, std::size_t length)
{
    if (length < kInstanceMessageHeaderSize)
        return std::nullopt;
    std::optional<std::uint32_t> bytes = InstanceMessageTextBytes(data);
    // A header announcing 4 text bytes needs a length of exactly 16; surplus or short data is
    // refused.
    if (!bytes || length - kInstanceMessageHeaderSize != *bytes)
        return std::nullopt;
    InstanceMessage message;
    message.kind = static_cast<InstanceMessage::Kind>(ReadUint32(data));
    message.identifier = ReadUint32(data + 4);
    const unsigned char* text = data + kInstanceMessageHeaderSize;
    message.text.resize(*bytes / 2);
    for (std::size_t unit = 0; unit < message.text.size(); ++unit)
        message.text[unit] = static_cast<char16_t>(text[2 * unit] | text[2 * unit + 1] << 8);
    return message;
}
