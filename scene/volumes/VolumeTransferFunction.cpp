/*
 * Turns four user values into a rising window of bytes, then expands that window into a 256-entry
 * RGBA table for a volume's transfer function. ClampTransferWindow comes first, because
 * BuildTransferTable expects its output. Entries below the ramp stay transparent, entries in the
 * ramp rise, and entries from high up are full; a colour map, when given, replaces the grey.
 */
#include "scene/volumes/VolumeTransferFunction.h"

#include "atlas/Colormap.h"

#include <algorithm>

namespace {

int ClampByte(int value)
{
    return std::clamp(value, 0, 255);
}

// A falling or empty pair is repaired at one end. For example, (200, 100) becomes (99, 100), and
// (0, 0) becomes (0, 1), because a high of 0 leaves no room below it.
void MakeRising(int& low, int& high)
{
    if (low < high)
        return;
    if (high == 0)
        high = 1;
    else
        low = high - 1;
}

void SetEntry(TransferTable& table, int entry, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    std::uint8_t* rgba = &table[4 * static_cast<std::size_t>(entry)];
    rgba[0] = r;
    rgba[1] = g;
    rgba[2] = b;
    rgba[3] = a;
}

// The colour map's entry, opaque in proportion to its brightness.
void SetColourEntry(TransferTable& table, int entry, const Colormap& colormap, int index)
{
    unsigned char rgb[3];
    colormap.GetEntry(index, rgb);
    // Alpha is the mean of the three channels times 1.5, capped at 255. A mean of 100 gives 150,
    // and a mean of 200 would give 300, which is capped to 255.
    int mean = (rgb[0] + rgb[1] + rgb[2]) / 3;
    float alpha = std::min(255.0f, static_cast<float>(mean) * 1.5f);
    SetEntry(table, entry, rgb[0], rgb[1], rgb[2], static_cast<std::uint8_t>(alpha));
}

}

TransferWindow ClampTransferWindow(int low, int high, int low2, int high2)
{
    TransferWindow window{ClampByte(low), ClampByte(high), ClampByte(low2), ClampByte(high2)};
    MakeRising(window.low, window.high);
    MakeRising(window.low2, window.high2);
    return window;
}

TransferTable BuildTransferTable(const TransferWindow& window, const Colormap* colormap)
{
    // Entries below low stay transparent black.
    TransferTable table{};
    // A window of 255..1 is no ramp at all: its entries below 255 are
    // transparent and from 1 on full, the later rule winning.
    if (window.high > window.low)
    {
        // The ramp value climbs by 255 over the window width at each entry. For the default window
        // 25..250 the step is about 1.133, so entry 25 gets 0 and entry 249 gets about 253.9.
        float step = 255.0f / static_cast<float>(window.high - window.low);
        float value = 0.0f;
        for (int entry = window.low; entry < window.high; ++entry, value += step)
        {
            if (colormap)
            {
                // Ramp values below low2 take the map's first entry and values above high2 take
                // its last. Values in between index the map by their truncated value.
                int index = value < static_cast<float>(window.low2)    ? 0
                            : value > static_cast<float>(window.high2) ? 255
                                                                       : static_cast<int>(value);
                SetColourEntry(table, entry, *colormap, index);
            }
            else
            {
                // The grey ramp uses inclusive bounds, so a value equal to low2 gives 0 and a
                // value equal to high2 gives 255. The same grey serves as both colour and alpha.
                auto grey = static_cast<std::uint8_t>(value <= static_cast<float>(window.low2)    ? 0
                                                      : value >= static_cast<float>(window.high2) ? 255
                                                                                                  : value);
                SetEntry(table, entry, grey, grey, grey, grey);
            }
        }
    }
    // Every entry from high to the top is fully on: opaque white without a map, or the map's last
    // entry with its brightness-based alpha.
    for (int entry = window.high; entry < 256; ++entry)
    {
        if (colormap)
            SetColourEntry(table, entry, *colormap, 255);
        else
            SetEntry(table, entry, 255, 255, 255, 255);
    }
    return table;
}
