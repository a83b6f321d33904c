#pragma once

// The pages of the Help menu. Each returns at once; when nothing can open its
// page, one box says so, whenever that turns out.
void OpenAtlasWebSite();
void OpenOnlineHelp();
void OpenReleaseNotes();
