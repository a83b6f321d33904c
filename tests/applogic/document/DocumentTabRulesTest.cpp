/*
 * Table tests for two pure tab rules. CanAddDocumentTab needs a tab strip, a mouse atlas and fewer
 * than five tabs. CycledTabIndex steps the selection with wrap-around and returns -1 with fewer
 * than two tabs.
 */
#include "app/document/DocumentTabRules.h"

#include <gtest/gtest.h>

namespace {

TEST(DocumentTabRulesTest, NewTabNeedsAStripAMouseAtlasAndRoom)
{
    struct Case
    {
        bool hasTabStrip, mouseAtlas;
        int tabCount;
        bool expected;
    };
    const Case cases[] = {
        {true, true, 1, true}, {true, true, 4, true},  {true, true, 5, false},
        {true, false, 1, false}, {false, true, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanAddDocumentTab(c.hasTabStrip, c.mouseAtlas, c.tabCount), c.expected)
            << c.hasTabStrip << c.mouseAtlas << " " << c.tabCount;
}

TEST(DocumentTabRulesTest, CyclingWrapsAtBothEndsAndNeedsTwoTabs)
{
    struct Case
    {
        int selected, tabCount, step, expected;
    };
    // Stepping +1 from index 2 of 3 wraps to 0, and stepping -1 from 0 wraps to 2.
    const Case cases[] = {
        {0, 3, 1, 1},  {2, 3, 1, 0},  {0, 3, -1, 2}, {2, 3, -1, 1},
        {0, 2, 1, 1},  {1, 2, 1, 0},  {0, 1, 1, -1}, {0, 1, -1, -1},
        {0, 0, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CycledTabIndex(c.selected, c.tabCount, c.step), c.expected)
            << c.selected << " of " << c.tabCount << " step " << c.step;
}

}
