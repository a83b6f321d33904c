#pragma once

#include "app/frame/AcceleratorTable.h"

class wxMenuBar;

// The menu bar of an atlas window: File, Edit, Atlas, Data, View and
// Bookmarks with the commands' ids, texts, shortcut labels and status-bar
// prompts.
wxMenuBar* CreateMainMenuBar();
// The keys of the atlas window's commands: the menus' shortcuts and the keys
// that have no menu item. The frame runs them, so that the search field
// keeps its editing keys.
AcceleratorTable MainAccelerators();
