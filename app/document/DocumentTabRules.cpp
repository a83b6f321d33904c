/*
 * Rules for adding document tabs and for cycling among tabs, e.g. selected 4 of 5 tabs, step 1,
 * wraps to 0.
 */
#include "app/document/DocumentTabRules.h"

bool CanAddDocumentTab(bool hasTabStrip, bool mouseAtlas, int tabCount)
{
    return hasTabStrip && mouseAtlas && tabCount < kMostTabs;
}

int CycledTabIndex(int selected, int tabCount, int step)
{
    if (tabCount < 2)
        return -1;
    const int next = selected + step;
    if (next >= tabCount)
        return 0;
    if (next < 0)
        return tabCount - 1;
    return next;
}
