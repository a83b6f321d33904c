#pragma once

#include <cstdint>
#include <vector>

// A colour table of RGB byte entries (256 in use) with its first non-black
// entry and mean brightness. Users take the entries only from a valid map.
class Colormap
{
public:
    Colormap() = default;

    // Appends the integer triples of a colour-map text file. Throws
    // std::runtime_error naming the path when it cannot be read.
    void Load(const char* utf8Path);
    // The built-in blue-cyan-yellow-red ramp.
    void SetDefault();
    void SetGrayRamp();
    // The table becomes `entries` entries; the caller fills them and then
    // calls ComputeMeanBrightness.
    void Resize(int entries);
    void ComputeMeanBrightness();

    std::vector<unsigned char>& GetEntries() { return entries; }
    const std::vector<unsigned char>& GetEntries() const { return entries; }
    int GetEntryCount() const { return static_cast<int>(entries.size() / 3); }
    // Entry i as red, green, blue; black beyond the end of a short table, so
    // no user reads past it.
    void GetEntry(int i, unsigned char rgb[3]) const;
    std::uint8_t GetFirstNonBlackIndex() const { return firstNonBlackIndex; }
    std::uint8_t GetMeanBrightness() const { return meanBrightness; }
    bool IsValid() const { return valid; }

private:
    std::vector<unsigned char> entries;
    std::uint8_t firstNonBlackIndex = 0;
    std::uint8_t meanBrightness = 0;
    bool valid = false;
};
