#include "app/document/NearestTabOfKind.h"

#include <gtest/gtest.h>

namespace {

TEST(NearestTabOfKindTest, TakesTheNearestTabAndTheLeftOneOnATie)
{
    // -1 is the scene's tab; kinds 0 and 1 are gene lists, 2 a graph.
    struct Case
    {
        std::vector<int> kinds;
        int start, kind, expected;
    };
    const Case cases[] = {
        {{-1, 1, 1, 0}, 2, 0, 3},        // only to the right
        {{-1, 0, 1, 0}, 2, 1, 2},        // the tab at the start itself
        {{-1, 0, 1, 0}, 4, 0, 3},        // the last tab was closed
        {{-1, 0, 1, 0}, 2, 0, 1},        // equal distance: the left one
        {{-1, 0, 1, 1, 1, 0}, 3, 0, 1},  // equal distance again
        {{-1, 0, 1, 1, 1, 1, 0}, 5, 0, 6},
        {{-1, 1, 2}, 1, 0, -1},
        {{-1}, 1, 0, -1},
        {{-1, 0}, 0, 0, 1},              // the scene's own index never counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestTabOfKind(c.kinds, c.start, c.kind), c.expected) << c.start << " kind " << c.kind;
}

}
