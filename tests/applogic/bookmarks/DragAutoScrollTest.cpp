/*
 * Drives DragAutoScroll through a fake that is both its timer and its scroll target, on a clock
 * stepped one millisecond at a time. Each test moves the pointer, advances the clock and compares
 * a log of timestamped scroll, drop-target and expand calls, so the expected strings show both
 * what happened and when. Start and Stop only record a period and the next due time, and Advance
 * calls Tick when that time comes. The tests expect a first wait of 500 ms, edge bands reaching 10
 * pixels into a 100-pixel client, and a repeat every 200 ms.
 */
#include "app/bookmarks/DragAutoScroll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A repeating timer on a clock that the test steps millisecond by
// millisecond, over a tree of `rows` rows of which `visibleRows` fit.
class FakeDrag : public DragTimer, public DragScrollTarget
{
public:
    void Start(int milliseconds) override
    {
        period = milliseconds;
        due = now + milliseconds;
    }
    void Stop() override { period = 0; }

    int PointerY() const override { return pointerY; }
    int ClientHeight() const override { return 100; }
    bool ScrollLine(bool down) override
    {
        const int before = firstRow;
        // The first row stays in 0 to rows - visibleRows. With 10 rows and 5 visible, scrolling up
        // from 2 gives 1, then 0, then an unchanged 0, which is logged as end and returns false.
        firstRow = std::clamp(firstRow + (down ? 1 : -1), 0, rows - visibleRows);
        log.push_back(std::to_string(now) + (firstRow == before ? " end" : down ? " down" : " up"));
        return firstRow != before;
    }
    void UpdateDropTargetAtPointer() override { log.push_back(std::to_string(now) + " target"); }
    bool ExpandCollapsedItemAtPointer() override
    {
        if (!collapsedParentAtPointer)
            return false;
        collapsedParentAtPointer = false;
        log.push_back(std::to_string(now) + " expand");
        return true;
    }

    void Advance(int milliseconds)
    {
        for (const int end = now + milliseconds; now < end;) {
            ++now;
            if (period > 0 && now >= due) {
                // The next due time is set before Tick, so a Start or Stop made inside Tick
                // replaces it instead of being overwritten.
                due = now + period;
                autoScroll.Tick();
            }
        }
    }
    void MovePointer(int y, bool targetIsCollapsedParent = false)
    {
        pointerY = y;
        autoScroll.PointerMoved(y, targetIsCollapsedParent);
    }

    DragAutoScroll autoScroll{*this, *this, 500, 10, 200};
    int now = 0;
    int period = 0;
    int due = 0;
    int pointerY = 50;
    int rows = 10;
    int visibleRows = 5;
    int firstRow = 0;
    bool collapsedParentAtPointer = false;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST(DragAutoScrollTest, RestingOverACollapsedParentExpandsItAfterTheInitialDelay)
{
    FakeDrag drag;
    drag.collapsedParentAtPointer = true;
    drag.MovePointer(50, true);
    drag.Advance(499);
    EXPECT_TRUE(drag.log.empty());
    drag.Advance(2000);
    EXPECT_EQ(drag.log, Log{"500 expand"});
    EXPECT_EQ(drag.period, 0);
}

TEST(DragAutoScrollTest, AnEdgeBandScrollsAfterTheDelayThenAtTheIntervalUntilTheEnd)
{
    FakeDrag drag;
    drag.firstRow = 2;
    drag.MovePointer(5);
    drag.Advance(3000);
    EXPECT_EQ(drag.log, (Log{"500 up", "500 target", "700 up", "700 target", "900 end"}));

    FakeDrag down;
    down.rows = 7;
    // With 7 rows and 5 visible the lowest first row is 2, so two scrolls down come before the end
    // at 900.
    down.MovePointer(95);
    down.Advance(3000);
    EXPECT_EQ(down.log, (Log{"500 down", "500 target", "700 down", "700 target", "900 end"}));
}

TEST(DragAutoScrollTest, AtTheEndOfTheScrollACollapsedParentUnderThePointerIsExpanded)
{
    FakeDrag drag;
    drag.collapsedParentAtPointer = true;
    drag.MovePointer(0);
    drag.Advance(3000);
    EXPECT_EQ(drag.log, (Log{"500 end", "500 expand"}));
}

TEST(DragAutoScrollTest, TheBandsReachTenPixelsFromEitherEdge)
{
    struct Case
    {
        int y;
        bool starts;
    };
    const Case cases[] = {{-1, false}, {0, true}, {10, true}, {11, false}, {89, false}, {90, true}, {100, true}, {101, false}};
    for (const Case& c : cases) {
        FakeDrag drag;
        drag.MovePointer(c.y);
        EXPECT_EQ(drag.period == 500, c.starts) << c.y;
    }
}

TEST(DragAutoScrollTest, EveryPointerMoveRestartsTheWaitAndTheDropStopsIt)
{
    FakeDrag drag;
    drag.firstRow = 3;
    drag.MovePointer(5);
    drag.Advance(400);
    // The move at 400 restarts the 500 ms wait, so the first scroll comes at 900, not at 500.
    drag.MovePointer(6);
    drag.Advance(499);
    EXPECT_TRUE(drag.log.empty());
    drag.Advance(1);
    EXPECT_EQ(drag.log, (Log{"900 up", "900 target"}));

    drag.MovePointer(50);
    drag.Advance(1000);
    EXPECT_EQ(drag.log.size(), 2u);

    drag.MovePointer(5);
    drag.autoScroll.Stop();
    drag.Advance(1000);
    EXPECT_EQ(drag.log.size(), 2u);
}

TEST(DragAutoScrollTest, OutsideTheBandsTheTimerKeepsRepeatingUntilAParentIsCollapsedUnderThePointer)
{
    FakeDrag drag;
    // The drop target was a collapsed parent, the item under the pointer now is not.
    drag.MovePointer(50, true);
    drag.Advance(1000);
    EXPECT_TRUE(drag.log.empty());
    // The tick at 500 found nothing to expand and left the timer repeating every 200 ms, so ticks
    // fall at 700, 900 and then 1100.
    EXPECT_EQ(drag.period, 200);
    drag.collapsedParentAtPointer = true;
    drag.Advance(200);
    EXPECT_EQ(drag.log, Log{"1100 expand"});
}

} // namespace
