/*
 * The classic locale keeps '.' as the decimal point, so 1234.5 at 3 digits gives 1.23e+03.
 */
#include "scene/common/GeneralNumberFormat.h"

#include <locale>
#include <sstream>

std::string FormatGeneral(double value, int digits)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(digits);
    text << value;
    return text.str();
}
