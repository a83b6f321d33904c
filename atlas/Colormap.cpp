/*
 * Fills a color table of RGB byte triples from a text file, a built-in ramp, a gray ramp or zeros,
 * and keeps its mean brightness. Load reads whitespace-separated integers three at a time until
 * the file ends, keeping only each value's low byte, and notes the first entry that is not black.
 * Each filler marks the table valid.
 */
#include "atlas/Colormap.h"

#include "core/FileHelpers.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

constexpr int kTableSize = 256;

// Distance from i to the inclusive plateau [low, high]; 0 inside it.
int DistanceToPlateau(int i, int low, int high)
{
    if (i < low)
        return low - i;
    if (i > high)
        return i - high;
    return 0;
}

unsigned char RampChannel(int i, int low, int high)
{
    // The channel is 255 on the plateau and falls linearly to 0 over 64 steps. For example, i =
    // 127 against [159, 224] is 32 away, so k = 32 and floor(127.5 + 0.5) = 128.
    int k = std::max(0, 64 - DistanceToPlateau(i, low, high));
    return static_cast<unsigned char>(std::floor(255.0 * k / 64.0 + 0.5));
}

}

void Colormap::Load(const char* utf8Path)
{
    std::string path = utf8Path ? utf8Path : "";
    // The reserve only sizes for 256 entries; the file may hold more or fewer.
    entries.reserve(kTableSize * 3);
    std::fstream stream;
    OpenFileStream(stream, path.c_str(), std::ios::in);
    if (!stream.is_open() || stream.fail())
        throw std::runtime_error("Colormap file could not be opened: " + path);

    bool foundNonBlack = false;
    int entryIndex = 0;
    while (true) {
        long long rgb[3];
        int read = 0;
        for (; read < 3; ++read) {
            // The end of the file after whitespace ends the table. A last triple with only one or
            // two numbers is dropped without an error.
            stream >> std::ws;
            if (stream.eof())
                break;
            // Text that is not an integer throws instead of ending the table.
            if (!(stream >> rgb[read]))
                throw std::runtime_error("Unexpected end of colormap file: " + path);
        }
        if (read < 3)
            break;
        for (long long value : rgb)
            entries.push_back(static_cast<unsigned char>(value & 0xff));
        if (!foundNonBlack && (rgb[0] & 0xff || rgb[1] & 0xff || rgb[2] & 0xff)) {
            foundNonBlack = true;
            firstNonBlackIndex = static_cast<std::uint8_t>(entryIndex);
        }
        ++entryIndex;
    }
    ComputeMeanBrightness();
    valid = true;
}

void Colormap::SetDefault()
{
    entries.resize(kTableSize * 3);
    for (int i = 0; i < kTableSize; ++i) {
        entries[3 * i] = RampChannel(i, 159, 224);
        entries[3 * i + 1] = RampChannel(i, 95, 160);
        entries[3 * i + 2] = RampChannel(i, 31, 96);
    }
    ComputeMeanBrightness();
    valid = true;
}

void Colormap::SetGrayRamp()
{
    entries.resize(kTableSize * 3);
    for (int i = 0; i < kTableSize; ++i)
        entries[3 * i] = entries[3 * i + 1] = entries[3 * i + 2] = static_cast<unsigned char>(i);
    // Set directly: the mean of 0 to 255 is 127.5, which rounds to 128.
    meanBrightness = 128;
    valid = true;
}

void Colormap::Resize(int count)
{
    // Existing entries stay and new ones are black; a negative count empties the table. The mean
    // is set to 0, not recomputed.
    entries.resize(3 * static_cast<std::size_t>(std::max(count, 0)), 0);
    meanBrightness = 0;
    valid = true;
}

void Colormap::ComputeMeanBrightness()
{
    if (entries.empty()) {
        meanBrightness = 0;
        return;
    }
    double sum = 0.0;
    for (unsigned char value : entries)
        sum += value;
    // Adding 0.5 before truncation rounds to the nearest integer.
    double mean = sum / static_cast<double>(entries.size()) + 0.5;
    meanBrightness = mean > 255.0 ? 255 : static_cast<std::uint8_t>(mean);
}

void Colormap::GetEntry(int i, unsigned char rgb[3]) const
{
    // An index outside the table gives black instead of failing.
    if (i < 0 || i >= GetEntryCount()) {
        rgb[0] = rgb[1] = rgb[2] = 0;
        return;
    }
    rgb[0] = entries[3 * i];
    rgb[1] = entries[3 * i + 1];
    rgb[2] = entries[3 * i + 2];
}
