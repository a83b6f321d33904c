#pragma once

#include <string>

// A number as a stream writes it in the general format with `digits`
// significant digits, in the C locale whatever the program's locale.
std::string FormatGeneral(double value, int digits = 6);
