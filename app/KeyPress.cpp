/*
 * Defines the toolkit's codes for the named keys and decides which key presses the focused search
 * field keeps.
 */
#include "app/KeyPress.h"

#include <wx/defs.h>

const int kDeleteKeyCode = WXK_DELETE;
const int kKeypadDeleteKeyCode = WXK_NUMPAD_DELETE;
const int kEnterKeyCode = WXK_RETURN;
const int kKeypadEnterKeyCode = WXK_NUMPAD_ENTER;

bool KeyGoesToSearchField(const KeyPress& key)
{
    const int code = key.keyCode;
    // Delete and Enter, on the main keys or the keypad, match with any modifiers. Ctrl+Shift+C
    // also matches, since shift and alt are never checked.
    if (code == kDeleteKeyCode || code == kKeypadDeleteKeyCode || code == kEnterKeyCode ||
        code == kKeypadEnterKeyCode)
        return true;
    return key.control && (code == 'C' || code == 'V' || code == 'X' || code == 'Z');
}
