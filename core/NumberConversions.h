#pragma once

// Numbers in files read the way the C library reads them in the "C" locale,
// whatever locale the program runs in, so "0.025" never becomes 0 under a
// locale with a decimal comma. Neither ever fails: text that holds no number
// reads as 0.

// As atoi: leading white space, an optional sign, then decimal digits up to
// the first other character. Values beyond the int range saturate.
int StringToInt(const char* text);

// As strtod: leading white space, then a decimal or hexadecimal number,
// "inf" or "nan"; the longest prefix that forms a number counts.
double StringToDouble(const char* text);
