#pragma once

#include <string>

// The geometry and the drag arithmetic of a one-dimensional threshold bar:
// a horizontal colour bar, 255 pixels long, whose two handles mark a window
// (lower, upper) inside a value range. Window coordinates, y upwards.
struct ThresholdBar
{
    static constexpr int Length = 255;
    static constexpr int Height = 15;
    // How far from a handle or from the window's ends a press still counts.
    static constexpr int GrabDistance = 5;

    enum Part
    {
        None = 0,
        UpperHandle = 1,
        LowerHandle = 2,
        Window = 3,
    };

    // In the lower right corner of a display `displayWidth` wide, above the
    // labels of line height `lineHeight`, moved by the offset.
    static ThresholdBar Place(int displayWidth, int lineHeight, int offsetX, int offsetY);

    // The pixel column of a value; a range of no width puts every value at
    // the left end.
    int HandlePosition(float value) const;
    // The value of a pixel column: exactly the minimum at or left of the
    // left end, exactly the maximum at or right of the right end.
    float ValueAt(int position) const;
    bool Contains(int x, int y) const;
    // The handles' columns of a window: a lower below the range counts as
    // the minimum, an upper of -1 as the maximum.
    void HandlePositions(float lower, float upper, int* xLow, int* xHigh) const;
    // The part under (x, y) for handles at xLow and xHigh; grabOffset (may be
    // null) becomes the pointer's distance from the lower handle when the
    // window is hit. The upper handle wins where the two overlap.
    Part PartAt(int x, int y, int xLow, int xHigh, int* grabOffset) const;

    // One drag step of `part` to column x, from the window (lower, upper).
    // False when nothing is to be written: no part, the window while
    // symmetric, or a range of no width, where positions carry no value.
    bool Drag(Part part, int x, int grabOffset, bool symmetric, float* lower, float* upper) const;

    // The window that symmetric mode starts from: mirrored about the range's
    // centre so that it is symmetric.
    void MakeSymmetric(float* lower, float* upper) const;

    // The labels under the handles.
    std::string LowerLabel(float lower) const;
    std::string UpperLabel(float upper) const;

    int left = 0;
    int right = 0;
    int bottom = 0;
    int top = 0;
    float minimum = 0;
    float maximum = 255;
};
