#include "support/ScopedDecimalCommaLocale.h"

#include "support/Fixtures.h"

#include <clocale>

namespace {

const char* const kLocaleName = "de_DE.UTF-8";

class DecimalComma : public std::numpunct<char>
{
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

}

ScopedDecimalCommaLocale::ScopedDecimalCommaLocale()
    : previousCLocale(std::setlocale(LC_ALL, nullptr))
{
    std::string compiled = (folder / kLocaleName).string();
    if (RunProgram({"localedef", "-i", "de_DE", "-f", "UTF-8", compiled}) != 0)
        return;
    environment.Set("LOCPATH", folder.Path().string());
    if (!std::setlocale(LC_ALL, kLocaleName))
        return;
    // A named C++ locale would be made with newlocale, which leaks its search
    // path when LOCPATH is set; the punctuation is what matters here.
    previousLocale = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    active = true;
}

ScopedDecimalCommaLocale::~ScopedDecimalCommaLocale()
{
    if (active)
        std::locale::global(previousLocale);
    std::setlocale(LC_ALL, previousCLocale.c_str());
}
