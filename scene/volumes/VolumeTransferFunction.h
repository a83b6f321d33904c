#pragma once

#include <array>
#include <cstdint>

class Colormap;

// The ramp of a volume's transfer function: voxel bytes low..high rise from
// transparent to full, and the ramp values are clamped to low2..high2.
struct TransferWindow
{
    int low = 25;
    int high = 250;
    int low2 = 0;
    int high2 = 255;
};

// Each value clamped to 0..255, and each pair made rising: an empty or
// falling pair lowers its low end below the high one, or raises a high end
// of 0 to 1.
TransferWindow ClampTransferWindow(int low, int high, int low2, int high2);

using TransferTable = std::array<std::uint8_t, 256 * 4>;

// RGBA per voxel byte, for a window as ClampTransferWindow makes it. Without a colour map the ramp is grey with alpha equal
// to the grey level; with one the ramp indexes the map and alpha follows the
// colour's brightness.
TransferTable BuildTransferTable(const TransferWindow& window, const Colormap* colormap);
