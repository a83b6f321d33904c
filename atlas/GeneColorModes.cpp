/*
 * Loads an atlas's optional colour-map files and builds the ordered list of colour modes that the
 * other calls index by position. The constant, atlas, expression and jet modes are always listed.
 * The redgreen, bluered and ryb modes are listed only when their map became valid. Name lookups
 * return a position, and position lookups go through FindEntry, which bounds-checks against the
 * list.
 */
#include "atlas/GeneColorModes.h"

#include "atlas/Atlas.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

void LoadIfPresent(Colormap& map, const fs::path& file)
{
    // The error_code overload keeps a missing folder or an unreadable status from throwing. Only a
    // regular file reaches Load, whose own errors still propagate.
    std::error_code error;
    if (fs::is_regular_file(file, error))
        map.Load(file.string().c_str());
}

}

GeneColorModes::GeneColorModes(Atlas* atlas)
{
    fs::path folder = fs::path(atlas->GetDirectory()) / "Colormaps";
    LoadIfPresent(jet, folder / "Jet.map");
    // Jet falls back to the built-in ramp when its file is absent. The expression map has no
    // fallback, so its mode is listed even when GetColormap answers null for it.
    if (!jet.IsValid())
        jet.SetDefault();
    LoadIfPresent(expression, folder / "Expression.map");
    LoadIfPresent(redGreen, folder / "rg.map");
    LoadIfPresent(blueRed, folder / "bluered.map");
    LoadIfPresent(ryb, folder / "ryb.map");

    modes.push_back({0, "constant", false, nullptr});
    modes.push_back({1, "atlas", false, nullptr});
    modes.push_back({2, "expression", false, &expression});
    modes.push_back({3, "jet", false, &jet});
    // The stored id is not the position. With rg.map missing, bluered sits at position 4 while its
    // id is 5.
    if (redGreen.IsValid())
        modes.push_back({4, "redgreen", true, &redGreen});
    if (blueRed.IsValid())
        modes.push_back({5, "bluered", true, &blueRed});
    if (ryb.IsValid())
        modes.push_back({6, "ryb", true, &ryb});
}

const ColorModeEntry* GeneColorModes::FindEntry(int mode) const
{
    // kNoMode is 7 and at most seven modes are pushed, so kNoMode never passes this check. Unknown
    // names therefore come back as null or an empty string.
    return IsValidMode(mode) ? &modes[static_cast<std::size_t>(mode)] : nullptr;
}

Colormap* GeneColorModes::GetColormap(int mode)
{
    const ColorModeEntry* entry = FindEntry(mode);
    if (!entry || !entry->colormap || !entry->colormap->IsValid())
        return nullptr;
    return entry->colormap;
}

Colormap* GeneColorModes::GetColormapByName(const std::string& name)
{
    return GetColormap(FindModeId(name));
}

int GeneColorModes::FindModeId(const std::string& name) const
{
    // A linear search in which the first entry with that name wins.
    for (std::size_t i = 0; i < modes.size(); ++i) {
        if (modes[i].name == name)
            return static_cast<int>(i);
    }
    return kNoMode;
}

bool GeneColorModes::HasMode(const std::string& name) const
{
    return FindModeId(name) != kNoMode;
}

std::string GeneColorModes::GetModeName(int mode) const
{
    const ColorModeEntry* entry = FindEntry(mode);
    return entry ? entry->name : std::string();
}

bool GeneColorModes::GetModeFlag(int mode) const
{
    const ColorModeEntry* entry = FindEntry(mode);
    return entry && entry->commonRange;
}

bool GeneColorModes::IsValidMode(int mode) const
{
    return mode >= 0 && mode < static_cast<int>(modes.size());
}
