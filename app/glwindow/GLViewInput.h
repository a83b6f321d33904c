#pragma once

#include <string>

// The navigation key (NavigationKeyUp ... NavigationKeyEnd) of a wx key code,
// keypad arrows and paging keys included; 0 for every other key.
int NavigationKeyOfWxKey(int wxKeyCode);

// ModifierShift, ModifierControl and ModifierAlt bits of the keys held.
int ModifierBits(bool shift, bool control, bool alt);

// The UTF-16 units a typed character arrives as, one after the other: one
// for the basic plane, a surrogate pair above it, none for a value that is no
// character.
std::u16string Utf16UnitsOfCharacter(char32_t character);
