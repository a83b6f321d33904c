/*
 * Converts between UTF-8 and wide text one code point at a time, parses unsigned numbers strictly,
 * splits quoted delimited lines and lowers ASCII letters. The converters stop at the first bad
 * sequence or code point and return empty text rather than partial text.
 */
#include "core/TextHelpers.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace {

// Appends the code point of a valid UTF-8 sequence starting at text[i] and
// advances i past it; false for anything malformed, overlong or a surrogate.
bool DecodeUtf8(const std::string& text, std::size_t& i, std::wstring& out)
{
    // The lead byte's high bits give the length; for example, 0xE2 starts with 1110, so it gives 3
    // bytes with payload 0x02.
    unsigned char lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t codePoint = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        out += static_cast<wchar_t>(lead);
        ++i;
        return true;
    } else if ((lead & 0xe0) == 0xc0) {
        length = 2, codePoint = lead & 0x1f, minimum = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3, codePoint = lead & 0x0f, minimum = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        return false;
    }
    // Checking the length first keeps the continuation loop inside the string.
    if (i + length > text.size())
        return false;
    for (int k = 1; k < length; ++k) {
        unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xc0) != 0x80)
            return false;
        codePoint = (codePoint << 6) | (next & 0x3f);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, which is below the two-byte minimum
    // of 0x80.
    if (codePoint < minimum || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
        return false;
    out += static_cast<wchar_t>(codePoint);
    i += length;
    return true;
}

bool EncodeUtf8(char32_t codePoint, std::string& out)
{
    // Surrogates and values past U+10FFFF have no UTF-8 form; a negative wchar_t widened to
    // char32_t also lands past that limit.
    if (codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
        return false;
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        // For example, U+00E9 gives 0xC3 0xA9, because 0xE9 >> 6 is 3 and 0xE9 & 0x3f is 0x29.
        out += static_cast<char>(0xc0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3f));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xe0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (codePoint & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (codePoint & 0x3f));
    }
    return true;
}

bool IsCSpace(char c)
{
    // These are the six characters isspace accepts in the C locale: space, and tab through
    // carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}

std::wstring Utf8ToWide(const std::string& text)
{
    std::wstring wide;
    // Each byte yields at most one wide character, so the text's size is the most the output can
    // need.
    wide.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (!DecodeUtf8(text, i, wide))
            return std::wstring();
    }
    return wide;
}

std::wstring Utf8ToWide(const char* text)
{
    return text ? Utf8ToWide(std::string(text)) : std::wstring();
}

std::string WideToUtf8(const std::wstring& text)
{
    std::string utf8;
    utf8.reserve(text.size());
    for (wchar_t c : text) {
        if (!EncodeUtf8(static_cast<char32_t>(c), utf8))
            return std::string();
    }
    return utf8;
}

std::string WideToUtf8(const wchar_t* text)
{
    return text ? WideToUtf8(std::wstring(text)) : std::string();
}

unsigned long ParseUnsigned(const std::string& text)
{
    std::size_t position = 0;
    while (position < text.size() && IsCSpace(text[position]))
        ++position;
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    const char* digits = text.c_str() + position;
    // A sign or space with no digit after it, as in "-" or " x", throws here before strtoull can
    // skip anything.
    if (text.empty() || *digits < '0' || *digits > '9')
        throw std::invalid_argument(text);
    char* end = nullptr;
    // errno is cleared so that the ERANGE checked below can come only from this call.
    errno = 0;
    unsigned long long magnitude = std::strtoull(digits, &end, 10);
    // Anything after the digits, even trailing space, throws; for example, "12 " fails.
    if (end != text.c_str() + text.size())
        throw std::invalid_argument(text);
    // A 32-bit strtoul saturates on overflow and negates the magnitude
    // modulo 2^32 for a minus sign.
    if (errno == ERANGE || magnitude > UINT32_MAX)
        return UINT32_MAX;
    std::uint32_t value = static_cast<std::uint32_t>(magnitude);
    // For example, "-1" becomes 0u - 1, which gives 4294967295, and "-0" gives 0.
    return negative ? static_cast<std::uint32_t>(0u - value) : value;
}

void SplitString(std::string text, std::vector<std::string>* out, char delimiter)
{
    out->clear();
    std::string token;
    bool quoted = false;
    for (char c : text) {
        // A quote toggles the state and is never copied, so a,"b,c",d with a comma delimiter gives
        // a, b,c and d.
        if (c == '"') {
            quoted = !quoted;
        } else if (c == delimiter && !quoted) {
            out->push_back(token);
            token.clear();
        } else {
            token += c;
        }
    }
    // The last token is pushed even when it is empty, so "" yields one empty token and "a," yields
    // "a" and "".
    out->push_back(token);
}

std::string ToLower(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower) {
        // Bytes of non-ASCII UTF-8 letters pass through unchanged.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}
