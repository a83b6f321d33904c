#pragma once

#include "app/AcceleratorTable.h"

class wxMenuBar;

// The menu bar of an atlas window: File, Edit, Atlas, Data, View and
// Bookmarks with the commands' ids, texts and shortcut labels. The toolkit's
// own accelerators are not used: the frame's table runs the keys, so that
// the search field keeps its editing keys.
wxMenuBar* CreateMainMenuBar();
// The keys of the atlas window's commands.
AcceleratorTable MainAccelerators();
