/*
 * Decides, on each pointer move and each timer tick of a drag, whether to scroll the target one
 * line or expand the collapsed item under the pointer. PointerMoved stops the timer and rearms it
 * with the initial delay only in an edge band or over a collapsed parent. Tick rearms it at the
 * repeat interval before acting, then stops it once scrolling reaches an end or an item was
 * expanded.
 */
#include "app/bookmarks/DragAutoScroll.h"

DragAutoScroll::DragAutoScroll(DragTimer& timer, DragScrollTarget& target, int initialDelay, int edgeBand,
                               int repeatInterval)
    : timer(timer), target(target), initialDelay(initialDelay), edgeBand(edgeBand), repeatInterval(repeatInterval)
{
}

bool DragAutoScroll::IsInTopBand(int y) const
{
    // Both bands are inclusive: with an edge band of 10, y from 0 to 10 is the top band, and y =
    // -1 (above the window) is outside.
    return y >= 0 && y <= edgeBand;
}

bool DragAutoScroll::IsInBottomBand(int y, int height) const
{
    // With a height of 300 and a band of 10, y from 290 to 300 counts.
    return y >= height - edgeBand && y <= height;
}

void DragAutoScroll::PointerMoved(int y, bool targetIsCollapsedParent)
{
    timer.Stop();
    if (IsInTopBand(y) || IsInBottomBand(y, target.ClientHeight()) || targetIsCollapsedParent)
        timer.Start(initialDelay);
}

void DragAutoScroll::Tick()
{
    timer.Start(repeatInterval);
    const int y = target.PointerY();
    const bool top = IsInTopBand(y);
    if (top || IsInBottomBand(y, target.ClientHeight())) {
        // Scrolls down in the bottom band; if the bands overlap in a very short window, the top
        // band wins and it scrolls up.
        if (target.ScrollLine(!top)) {
            target.UpdateDropTargetAtPointer();
            return;
        }
        // At the end of the scroll range the same tick may still expand a collapsed item under the
        // pointer.
        timer.Stop();
    }
    if (target.ExpandCollapsedItemAtPointer())
        timer.Stop();
}

void DragAutoScroll::Stop()
{
    timer.Stop();
}
