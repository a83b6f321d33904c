/*
 * Converts between UTF-8 and UTF-16 one code point at a time: each direction decodes a code point
 * from its input, using U+FFFD for anything invalid, and encodes it with the Append helpers.
 * Decoding UTF-8 rejects truncated, overlong, surrogate and out-of-range sequences and resumes at
 * the next byte. Decoding UTF-16 pairs a high surrogate only with a low one that immediately
 * follows it.
 */
#include "core/Utf16Text.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Callers pass at most 0x10FFFF; for example, U+00E9 gives the two bytes C3 A9.
void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

void AppendUtf16(std::u16string& out, char32_t code)
{
    if (code < 0x10000) {
        out.push_back(static_cast<char16_t>(code));
    } else {
        // For example, U+1F600 becomes 0xF600 here, then the units D83D and DE00.
        code -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 | (code >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 | (code & 0x3FF)));
    }
}

bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The code point that starts at `at`, moving `at` past it; a broken
// sequence gives the replacement and moves past its first byte only.
char32_t NextCodePoint(const std::string& text, std::size_t& at)
{
    auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    unsigned char lead = byte(at);
    // Bytes 0x80 to 0xBF, and 0xF8 and above, cannot start a sequence and give -1.
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra == 0) {
        ++at;
        return lead;
    }
    // The last continuation byte, at index at+extra, must exist.
    if (extra < 0 || at + extra >= text.size()) {
        ++at;
        return kReplacement;
    }
    // Keeps the lead byte's payload bits: 5 for a two-byte sequence, 4 for three, 3 for four.
    char32_t code = lead & (0x3F >> extra);
    for (int index = 1; index <= extra; ++index) {
        if ((byte(at + index) & 0xC0) != 0x80) {
            ++at;
            return kReplacement;
        }
        code = (code << 6) | (byte(at + index) & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms such as C0 80, which decodes to 0, below the 0x80 a two-byte form
    // needs.
    if (code < kSmallest[extra] || code > 0x10FFFF || IsHighSurrogate(code) || IsLowSurrogate(code)) {
        ++at;
        return kReplacement;
    }
    at += extra + 1;
    return code;
}

}

std::string Utf16ToUtf8(const std::u16string& text)
{
    std::string out;
    // Reserves one byte per unit, the size of pure ASCII; longer output simply grows.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        char32_t unit = text[at];
        if (IsHighSurrogate(unit) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[at + 1] - 0xDC00));
            ++at;
        } else {
            AppendUtf8(out, IsHighSurrogate(unit) || IsLowSurrogate(unit) ? kReplacement : unit);
        }
    }
    return out;
}

std::u16string Utf8ToUtf16(const std::string& text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();)
        AppendUtf16(out, NextCodePoint(text, at));
    return out;
}
