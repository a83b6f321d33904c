#pragma once

// The one timer of a drag: a repeating period that can be changed or
// stopped at any time.
class DragTimer
{
public:
    virtual ~DragTimer() = default;

    // Restarts the timer with the period, also when it runs.
    virtual void Start(int milliseconds) = 0;
    virtual void Stop() = 0;
};

// What the ticks of a drag act on.
class DragScrollTarget
{
public:
    virtual ~DragScrollTarget() = default;

    // The pointer's vertical position in client coordinates.
    virtual int PointerY() const = 0;
    virtual int ClientHeight() const = 0;
    // One line up or down, with the drop feedback out of the way; false
    // when the first visible row did not change (the end was reached).
    virtual bool ScrollLine(bool down) = 0;
    // Refreshes the drop feedback for the pointer after a scroll.
    virtual void UpdateDropTargetAtPointer() = 0;
    // Expands the item under the pointer when it has children and is
    // collapsed; false when there was none such.
    virtual bool ExpandCollapsedItemAtPointer() = 0;
};

// Scrolling near the edges and expanding a collapsed item under the pointer
// while dragging: a pointer that rests in a band at the top or bottom edge,
// or over a collapsed parent, starts the timer; its first tick comes after
// the initial delay and the ones after it at the repeat interval.
class DragAutoScroll
{
public:
    DragAutoScroll(DragTimer& timer, DragScrollTarget& target, int initialDelay, int edgeBand, int repeatInterval);

    // Every pointer move restarts the wait. targetIsCollapsedParent: the
    // item that would receive the drop has children and is collapsed.
    void PointerMoved(int y, bool targetIsCollapsedParent);
    void Tick();
    // The drag ended.
    void Stop();

private:
    bool IsInTopBand(int y) const;
    bool IsInBottomBand(int y, int height) const;

    DragTimer& timer;
    DragScrollTarget& target;
    const int initialDelay;
    const int edgeBand;
    const int repeatInterval;
};
