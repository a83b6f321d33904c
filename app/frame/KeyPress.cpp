/*
 * Binds the exported key names to wx's codes and decides which keys a focused search field keeps
 * for its own editing.
 */
#include "app/frame/KeyPress.h"

#include <wx/defs.h>

const int kDeleteKeyCode = WXK_DELETE;
const int kKeypadDeleteKeyCode = WXK_NUMPAD_DELETE;
const int kEnterKeyCode = WXK_RETURN;
const int kKeypadEnterKeyCode = WXK_NUMPAD_ENTER;
const int kInsertKeyCode = WXK_INSERT;
const int kBackspaceKeyCode = WXK_BACK;

bool KeyGoesToTextField(const KeyPress& key)
{
    const int code = key.keyCode;
    if (code == kDeleteKeyCode || code == kKeypadDeleteKeyCode || code == kEnterKeyCode ||
        code == kKeypadEnterKeyCode || code == kBackspaceKeyCode)
        return true;
    // Insert needs exactly one of Ctrl and Shift, and no Alt: Ctrl+Insert and Shift+Insert pass,
    // but Ctrl+Shift+Insert does not.
    if (code == kInsertKeyCode)
        return key.control != key.shift && !key.alt;
    // Letters need Ctrl without Alt; Shift may join, as in Ctrl+Shift+Z.
    if (!key.control || key.alt)
        return false;
    return code == 'A' || code == 'C' || code == 'V' || code == 'X' || code == 'Y' || code == 'Z';
}
