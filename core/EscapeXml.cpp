#include "core/EscapeXml.h"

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
