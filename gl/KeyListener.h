#pragma once

enum NavigationKey
{
    NavigationKeyUp = 1,
    NavigationKeyDown = 2,
    NavigationKeyLeft = 3,
    NavigationKeyRight = 4,
    NavigationKeyPageUp = 5,
    NavigationKeyPageDown = 6,
    NavigationKeyHome = 7,
    NavigationKeyEnd = 8,
};

// Key events of a display; a display delivers no other key presses than the
// eight navigation keys. Modifiers are the ModifierShift, ModifierControl and
// ModifierAlt bits, times milliseconds since the display was made. Both
// handlers return true when they consumed the key and false by default.
class KeyListener
{
public:
    virtual ~KeyListener() = default;

    // character: the UTF-16 code of the typed character.
    virtual bool CharacterTyped(int character, int modifiers, int time);
    virtual bool NavigationKeyPressed(int key, int modifiers, int time);
};
