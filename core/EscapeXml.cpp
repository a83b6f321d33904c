/*
 * Escapes text for XML in two layers. EscapeXml replaces the five special characters.
 * EscapeXmlAttribute first repairs the UTF-8, runs EscapeXml, then rewrites the bytes an XML
 * reader would alter or reject.
 */
#include "core/EscapeXml.h"

#include "core/Utf16Text.h"

#include <utility>

void EscapeXml(const std::string& text, std::string* out)
{
    // Built apart from `out`, which may be the text itself.
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        default: escaped += c; break;
        }
    }
    *out = std::move(escaped);
}

std::string EscapeXmlAttribute(const std::string& text)
{
    static const std::string kReplacement = "\xEF\xBF\xBD";
    // A round trip through UTF-16 replaces whatever is not UTF-8.
    std::string valid;
    // Entity escaping runs first. The entities it adds contain no byte below 0x20, so the second
    // pass leaves them intact.
    EscapeXml(Utf16ToUtf8(Utf8ToUtf16(text)), &valid);
    std::string escaped;
    escaped.reserve(valid.size());
    for (std::size_t at = 0; at < valid.size(); ++at) {
        const auto byte = static_cast<unsigned char>(valid[at]);
        // Tested before the control case, so "a\tb" becomes "a&#9;b" instead of losing the tab.
        if (byte == '\t' || byte == '\n' || byte == '\r') {
            escaped += "&#" + std::to_string(byte) + ";";
        } else if (byte < 0x20) {
            escaped += kReplacement;
        } else if (byte == 0xEF && valid.compare(at, 2, "\xEF\xBF") == 0 && at + 2 < valid.size()
                   && (valid[at + 2] == '\xBE' || valid[at + 2] == '\xBF')) {
            // U+FFFE and U+FFFF.
            escaped += kReplacement;
            at += 2;
        } else {
            escaped += valid[at];
        }
    }
    return escaped;
}
