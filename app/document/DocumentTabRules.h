#pragma once

// The tab strip of an atlas window holds "Detail View" and at most four
// document tabs.
constexpr int kMostTabs = 5;

// Whether File/New Tab may add a tab: only beside a mouse atlas's scene, and
// while the strip has room.
bool CanAddDocumentTab(bool hasTabStrip, bool mouseAtlas, int tabCount);

// The tab that Ctrl+Tab (step 1) or Ctrl+Shift+Tab (step -1) selects, wrapping
// at both ends; -1 when fewer than two tabs leave nothing to switch to.
int CycledTabIndex(int selected, int tabCount, int step);
