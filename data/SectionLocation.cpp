#include "data/SectionLocation.h"

#include "atlas/ImageSeries.h"
#include "data/Expressor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Truncated toward zero; alignments from a damaged file may put a pixel
// beyond any integer, which must not overflow the conversion.
std::int64_t WholePixels(float value)
{
    return static_cast<std::int64_t>(std::clamp(std::trunc(static_cast<double>(value)), -1e15, 1e15));
}

}

void LocateOnSection(ImageSeries& series, float x, float y, float z, Expressor* point)
{
    float u = 0;
    float v = 0;
    const SectionImage* section = series.FindNearestSection(x, y, z, &u, &v);
    if (!section)
        return;
    point->section = static_cast<std::uint16_t>(section->number);
    point->imageX = static_cast<std::uint16_t>(WholePixels(u) + section->x);
    point->imageY = static_cast<std::uint16_t>(WholePixels(v) + section->y);
}
