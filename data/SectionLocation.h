#pragma once

class ImageSeries;
struct Expressor;

// Gives the point the section image of `series` nearest to the physical
// position (x, y, z) and its pixel in that section's full image, each kept in
// 16 bits; a point near no section keeps section and pixel 0.
void LocateOnSection(ImageSeries& series, float x, float y, float z, Expressor* point);
