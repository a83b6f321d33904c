/*
 * Default handlers consume no key: both return false, leaving it unhandled.
 */
#include "gl/KeyListener.h"

bool KeyListener::CharacterTyped(int, int, int) { return false; }

bool KeyListener::NavigationKeyPressed(int, int, int) { return false; }
