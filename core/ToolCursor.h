#pragma once

// Sets the mouse cursor of a mouse tool: 0 arrow, 1 cross, 2 north-south
// arrows, 3 west-east arrows, 4 north-east/south-west arrows, 5
// north-west/south-east arrows, 6 four-way arrows. Any other shape leaves the
// cursor as it is.
void SetToolCursor(int shape);

// The shapes by name, for controls that pick them.
constexpr int ArrowCursor = 0;
constexpr int CrossCursor = 1;
constexpr int NorthSouthCursor = 2;
constexpr int WestEastCursor = 3;
constexpr int NorthEastSouthWestCursor = 4;
constexpr int NorthWestSouthEastCursor = 5;
constexpr int SizeAllCursor = 6;
