/*
 * Turns wx keyboard input into the program's own terms: navigation key codes, modifier bits and
 * UTF-16 units. The functions are independent and keep no state.
 */
#include "app/glwindow/GLViewInput.h"

#include "gl/KeyListener.h"
#include "gl/MouseListener.h"

#include <wx/defs.h>

int NavigationKeyOfWxKey(int wxKeyCode)
{
    switch (wxKeyCode) {
    // Main and keypad keys map to the same navigation key.
    case WXK_UP:
    case WXK_NUMPAD_UP:
        return NavigationKeyUp;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        return NavigationKeyDown;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        return NavigationKeyLeft;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        return NavigationKeyRight;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        return NavigationKeyPageUp;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        return NavigationKeyPageDown;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        return NavigationKeyHome;
    case WXK_END:
    case WXK_NUMPAD_END:
        return NavigationKeyEnd;
    default:
        return 0;
    }
}

int ModifierBits(bool shift, bool control, bool alt)
{
    return (shift ? ModifierShift : 0) | (control ? ModifierControl : 0) | (alt ? ModifierAlt : 0);
}

std::u16string Utf16UnitsOfCharacter(char32_t character)
{
    // Values past the Unicode range, and surrogate code points, give no units.
    if (character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return {};
    if (character < 0x10000)
        return std::u16string(1, static_cast<char16_t>(character));
    // Example: U+1F600 has offset 0xF600, so the high unit is 0xD800 + 0x3D = 0xD83D and the low
    // unit is 0xDC00 + 0x200 = 0xDE00.
    const char32_t offset = character - 0x10000;
    return {static_cast<char16_t>(0xD800 + (offset >> 10)), static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
}
