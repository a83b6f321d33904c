#include "core/EscapeXml.h"

void EscapeXml(const std::string& text, std::string* out)
{
    out->clear();
    out->reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': *out += "&amp;"; break;
        case '<': *out += "&lt;"; break;
        case '>': *out += "&gt;"; break;
        case '"': *out += "&quot;"; break;
        case '\'': *out += "&apos;"; break;
        default: *out += c; break;
        }
    }
}
