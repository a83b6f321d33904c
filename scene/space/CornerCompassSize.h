#pragma once

// The edge in pixels of the compass box in the window's top-right corner:
// a third of a view cell's width, kept between 90 and 180.
float CornerCompassSize(int cellWidth);
