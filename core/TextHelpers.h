#pragma once

#include <string>
#include <vector>

// UTF-8 and wide text (one code point per element here). Invalid input gives
// an empty result.
std::wstring Utf8ToWide(const std::string& text);
std::wstring Utf8ToWide(const char* text);
std::string WideToUtf8(const std::wstring& text);
std::string WideToUtf8(const wchar_t* text);

// A decimal number as the C library's strtoul reads it, with 32-bit results
// ("-1" gives 4294967295). Throws std::invalid_argument carrying the text
// when it is empty or anything follows the number.
unsigned long ParseUnsigned(const std::string& text);

// Splits one line of delimited text; double quotes group text that holds the
// delimiter and are dropped. Always yields at least one token.
void SplitString(std::string text, std::vector<std::string>* out, char delimiter);

// ASCII letters lowered, every other byte unchanged.
std::string ToLower(const std::string& text);
