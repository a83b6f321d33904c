/*
 * Parses numbers with the locale-taking strto*_l calls and one "C" locale created on first use, so
 * the process locale never changes a result.
 */
#include "core/NumberConversions.h"

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <new>

namespace {

locale_t ClassicCLocale()
{
    static const locale_t locale = [] {
        locale_t created = newlocale(LC_ALL_MASK, "C", nullptr);
        if (!created)
            throw std::bad_alloc();
        return created;
    }();
    return locale;
}

}

int StringToInt(const char* text)
{
    long long value = strtoll_l(text, nullptr, 10, ClassicCLocale());
    // Clamping in long long makes, for example, "3000000000" read as INT_MAX.
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

double StringToDouble(const char* text)
{
    return strtod_l(text, nullptr, ClassicCLocale());
}
