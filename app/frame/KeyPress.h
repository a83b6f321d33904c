#pragma once

// A key pressed with its modifiers. Key codes are the toolkit's: a letter is
// its capital's character code; the named keys are below.
struct KeyPress
{
    int keyCode = 0;
    bool control = false;
    bool shift = false;
    bool alt = false;
};

extern const int kDeleteKeyCode;
extern const int kKeypadDeleteKeyCode;
extern const int kEnterKeyCode;
extern const int kKeypadEnterKeyCode;

extern const int kInsertKeyCode;
extern const int kBackspaceKeyCode;

// With the search field focused, the keys that edit it go to the field
// itself and never to an accelerator: Ctrl with A, C, V, X, Y or Z (Shift too, for
// redo), Ctrl or Shift with Insert, and Delete, Backspace and Enter with any
// modifiers.
bool KeyGoesToTextField(const KeyPress& key);
