#include "atlas/UrlTemplate.h"

#include <boost/format.hpp>

#include <cstring>

namespace {

// Longer numbers in a directive could only come from a damaged file; the
// format library would overflow reading them, feed billions of arguments or
// pad to gigabytes.
constexpr std::size_t kMaxDirectiveDigits = 3;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The characters that may stand between '%' and the conversion letter.
bool IsDirectiveCharacter(char c)
{
    return IsDigit(c) || (c != '\0' && std::strchr("|$-=_+ #'*.", c));
}

void CheckDirectiveNumbers(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '%') {
            ++i;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            i += 2;
            continue;
        }
        std::size_t j = i + 1;
        while (j < text.size() && IsDirectiveCharacter(text[j])) {
            std::size_t digits = 0;
            while (j < text.size() && IsDigit(text[j]))
                ++digits, ++j;
            if (digits > kMaxDirectiveDigits)
                throw boost::io::bad_format_string(i, text.size());
            if (digits == 0)
                ++j;
        }
        // The tabulation directive takes the next character as its fill. The
        // format library counts a '%' there as the start of "%%" when it sizes
        // its table of directives, and then writes one entry past its end.
        if (j + 1 < text.size() && text[j] == 'T' && text[j + 1] == '%')
            throw boost::io::bad_format_string(j, text.size());
        // The closing mark of "%N%" opens no directive of its own.
        if (j < text.size() && text[j] == '%' && j > i + 1)
            ++j;
        i = j;
    }
}

}

std::string FillUrlTemplateBase(const std::string& urlTemplate, const std::string& base)
{
    CheckDirectiveNumbers(urlTemplate);
    boost::format format(urlTemplate);
    format % base;
    for (int placeholder = 2; placeholder <= format.expected_args(); ++placeholder) {
        std::string renumbered = "%";
        renumbered += std::to_string(placeholder - 1);
        renumbered += '%';
        format % renumbered;
    }
    return format.str();
}
