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

// With the search field focused, the keys that edit it go to the field
// itself and never to an accelerator: Ctrl with C, V, X or Z, and Delete and
// Enter with any modifiers.
bool KeyGoesToSearchField(const KeyPress& key);
