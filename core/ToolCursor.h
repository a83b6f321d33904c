#pragma once

// Sets the mouse cursor of a mouse tool: 0 arrow, 1 cross, 2 north-south
// arrows, 3 west-east arrows, 4 north-east/south-west arrows, 5
// north-west/south-east arrows, 6 four-way arrows. Any other shape leaves the
// cursor as it is.
void SetToolCursor(int shape);
