/*
 * Percent-encodes every byte that StandsAsItIs rejects and every '%' that does not begin a
 * two-hex-digit escape, copying all other bytes unchanged.
 */
#include "platform/UrlCanonicalization.h"

namespace {

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool StandsAsItIs(unsigned char c)
{
    // Space, controls, DEL and every byte with the high bit set are escaped, so the UTF-8 bytes of
    // é become %C3%A9.
    if (c <= 0x20 || c >= 0x7f)
        return false;
    switch (c) {
    case '"': case '<': case '>': case '\\': case '^': case '`': case '{': case '|': case '}':
        return false;
    default:
        return true;
    }
}

}

std::string CanonicalizeUrl(const std::string& url)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(url.size());
    for (std::size_t i = 0; i < url.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        // i + 2 < size is checked before reading the two digits: "%41" is kept, while the '%' of
        // "50%" becomes %25.
        bool isEscape = c == '%' && i + 2 < url.size() && IsHexDigit(url[i + 1]) && IsHexDigit(url[i + 2]);
        if ((c != '%' && StandsAsItIs(c)) || isEscape) {
            result += static_cast<char>(c);
        } else {
            result += '%';
            // High nibble then low, in upper case: byte 0x20 gives %20.
            result += kHex[c >> 4];
            result += kHex[c & 0x0f];
        }
    }
    return result;
}
