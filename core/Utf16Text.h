#pragma once

#include <string>

// UTF-8 and UTF-16, for text that crosses to another process counted in
// UTF-16 code units. What cannot be converted (a lone surrogate, a broken
// UTF-8 sequence) becomes U+FFFD.
std::string Utf16ToUtf8(const std::u16string& text);
std::u16string Utf8ToUtf16(const std::string& text);
