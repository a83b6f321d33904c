#pragma once

#include <span>

// One command of the atlas window's menu bar. The text is the item's path
// through the menus, with its shortcut after a tab; the prompt is the
// status-bar text, then a line break and the tooltip text.
struct MainMenuItem
{
    int command;
    const char* text;
    const char* prompt;
    // The item shows a check mark when its update handler sets one.
    bool checkable;
};

// In menu-bar order: the menus, their submenus and items appear in the
// order of their first item here.
std::span<const MainMenuItem> MainMenuItems();

// A key with no menu item of its own, as "Ctrl+Shift+Tab".
struct ExtraShortcut
{
    int command;
    const char* keys;
};

std::span<const ExtraShortcut> ExtraShortcuts();
