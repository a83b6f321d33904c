#pragma once

#include "atlas/Colormap.h"

#include <string>
#include <vector>

class Atlas;

// One way of colouring expression values.
struct ColorModeEntry
{
    int id;
    std::string name;
    // Whether the mode shows every data set with one common display range.
    bool commonRange;
    // Null for the modes without a map; points into the owning modes.
    Colormap* colormap;
};

// The gene colour modes an atlas offers, with the colour maps of its
// "Colormaps" folder. The optional modes whose map is missing are left out,
// and the modes are addressed by their position in the list: FindModeId
// answers that position, so a mode found by name is the one the
// position-keyed calls see.
class GeneColorModes
{
public:
    // A map file that exists but cannot be read throws its error.
    explicit GeneColorModes(Atlas* atlas);
    GeneColorModes(const GeneColorModes&) = delete;
    GeneColorModes& operator=(const GeneColorModes&) = delete;

    Colormap* GetExpressionColormap() { return &expression; }
    Colormap* GetJetColormap() { return &jet; }
    Colormap* GetRedGreenColormap() { return &redGreen; }
    Colormap* GetBlueRedColormap() { return &blueRed; }
    Colormap* GetRybColormap() { return &ryb; }

    // The mode's valid colour map; null otherwise.
    Colormap* GetColormap(int mode);
    Colormap* GetColormapByName(const std::string& name);
    // The position of the mode with that name; kNoMode when there is none.
    int FindModeId(const std::string& name) const;
    bool HasMode(const std::string& name) const;
    std::string GetModeName(int mode) const;
    bool GetModeFlag(int mode) const;
    bool IsValidMode(int mode) const;
    int GetModeCount() const { return static_cast<int>(modes.size()); }

    static constexpr int kNoMode = 7;

private:
    const ColorModeEntry* FindEntry(int mode) const;

    std::vector<ColorModeEntry> modes;
    Colormap expression;
    Colormap jet;
    Colormap redGreen;
    Colormap blueRed;
    Colormap ryb;
};
