/*
 * Keeps the program's icons as a static table of sixteen-row letter art, along with the palette
 * that turns each letter into red, green and blue. FindIconPixelArt and AllIconPixelArt hand out a
 * pointer and a span into that one table, which lives for the whole run, so callers may keep them.
 * RenderIconImage uses the two together: it looks an icon up here, then asks IconPaletteColour for
 * every letter except '.'. Nothing here checks row lengths or letters. A row that is not sixteen
 * characters long, or a letter outside the palette, is caught only when the icon is rendered.
 */
#include "scene/controls/IconPixelArt.h"

#include <iterator>

namespace {

// Colour icons: one letter a pixel, '.' transparent.
//   W white, w pale grey, l light grey, g grey, d dark grey, k near black,
//   R red, G green, Y yellow, O orange, P purple, C cyan, M magenta, b blue.
// One-colour icons: '#' the shape, '.' transparent.
const IconPixelArt icons[] = {
    // white circle with a grey cross
    {139, false, {
        ".......ll.......",
        "....llWWWWll....",
        "...lWWWWWWWWl...",
        "..lWWWWWWWWWWl..",
        ".lWWggWWWWggWWl.",
        ".lWWWggWWggWWWl.",
        ".WWWWWggggWWWWW.",
        "lWWWWWWggWWWWWWl",
        "lWWWWWggggWWWWWl",
        ".WWWWggWWggWWWW.",
        ".lWWggWWWWggWWl.",
        ".lWWgWWWWWWgWWl.",
        "..lWWWWWWWWWWl..",
        "...lWWWWWWWWl...",
        "....llWWWWll....",
        ".......ll......."
    }},
    // white arrow pointing up and to the right
    {160, false, {
        "................",
        "................",
        "................",
        "......WWWWWWW...",
        "......WWWWWWW...",
        "..........WWW...",
        "........WWWWW...",
        "........WWWWW...",
        "......WWWW.WW...",
        "......WWWW.WW...",
        "....WWWW........",
        "....WWWW........",
        "...WWW..........",
        "...WWW..........",
        "................",
        "................"
    }},
    // grey brain with green and red patches
    {157, false, {
        "................",
        ".......g........",
        "...ggggggggg....",
        "..ggggggggRRg...",
        ".gggGGgggggRgg..",
        ".gggGGGggggggg..",
        "ggggggggggggggg.",
        "gggggggggGGgggg.",
        ".ggggRRggGgggg..",
        ".ggggRgggggggg..",
        "..gggggggggggg..",
        "....gggggggggg..",
        ".......ggggggg..",
        ".......gg.ggg...",
        ".......gg.......",
        "................"
    }},
    // brain in structure colours
    {158, false, {
        "................",
        ".......G........",
        "...RGYGGYYYY....",
        "..RRYGGGYYYOO...",
        ".OOPPPPPCCMCMM..",
        ".OPOPPPPCMCCMM..",
        "OPOOPPPPMCCCMMM.",
        "POOOPPPCCCCCMMb.",
        ".MMMbbRbRRRRGY..",
        ".MMMbRbbRRRRYG..",
        "..MMRbbbRRRGGG..",
        "....bbbbRRGRGG..",
        ".......YOPOOPP..",
        ".......YP.OOP...",
        ".......OO.......",
        "................"
    }},
    // framed square of grey noise
    {159, false, {
        "kkkkkkkkkkkkkkkk",
        "kWWWWWWWWWWWWWWk",
        "kWlgwdddldgddwWk",
        "kWwdgdwddgdwdgWk",
        "kWdglwgdlgdgldWk",
        "kWddgwwlwwllggWk",
        "kWgdlwlwlddwglWk",
        "kWgwwddlllwwddWk",
        "kWlwddlwlwldwlWk",
        "kWgdwdglggwwwdWk",
        "kWgwwlgwlwlwggWk",
        "kWdggggdwglldgWk",
        "kWwllgdwwwwwdwWk",
        "kWwdgdgwgdldddWk",
        "kWWWWWWWWWWWWWWk",
        "kkkkkkkkkkkkkkkk"
    }},
    // magnifying glass
    {161, true, {
        "................",
        "....#####.......",
        "...#######......",
        "..###...###.....",
        ".###.....###....",
        ".##.......##....",
        ".##.......##....",
        ".##.......##....",
        ".###.....###....",
        "..###...###.....",
        "...#########....",
        "....#####.###...",
        "...........###..",
        "............###.",
        ".............##.",
        "................"
    }},
    // bar and left arrow
    {135, true, {
        "................",
        "................",
        "................",
        "...##.......#...",
        "...##.....###...",
        "...##....####...",
        "...##...#####...",
        "...##.#######...",
        "...##.#######...",
        "...##...#####...",
        "...##....####...",
        "...##.....###...",
        "...##.......#...",
        "................",
        "................",
        "................"
    }},
    // left arrow
    {133, true, {
        "................",
        "................",
        "................",
        "...........#....",
        ".........###....",
        "........####....",
        ".......#####....",
        ".....#######....",
        ".....#######....",
        ".......#####....",
        "........####....",
        ".........###....",
        "...........#....",
        "................",
        "................",
        "................"
    }},
    // right arrow
    {134, true, {
        "................",
        "................",
        "................",
        "....#...........",
        "....###.........",
        "....####........",
        "....#####.......",
        "....#######.....",
        "....#######.....",
        "....#####.......",
        "....####........",
        "....###.........",
        "....#...........",
        "................",
        "................",
        "................"
    }},
    // right arrow and bar
    {137, true, {
        "................",
        "................",
        "................",
        "...#.......##...",
        "...###.....##...",
        "...####....##...",
        "...#####...##...",
        "...#######.##...",
        "...#######.##...",
        "...#####...##...",
        "...####....##...",
        "...###.....##...",
        "...#.......##...",
        "................",
        "................",
        "................"
    }},
    // two bars
    {138, true, {
        "................",
        "................",
        "................",
        "....###..###....",
        "....###..###....",
        "....###..###....",
        "....###..###....",
        "....###..###....",
        "....###..###....",
        "....###..###....",
        "....###..###....",
        "....###..###....",
        "....###..###....",
        "................",
        "................",
        "................"
    }},
    // box with two dots and a right triangle
    {149, true, {
        "................",
        ".##############.",
        ".#............#.",
        ".#............#.",
        ".#............#.",
        ".#..##..#.....#.",
        ".#..##..##....#.",
        ".#......###...#.",
        ".#......###...#.",
        ".#..##..##....#.",
        ".#..##..#.....#.",
        ".#............#.",
        ".#............#.",
        ".#............#.",
        ".##############.",
        "................"
    }},
    // box with a hollow upright bar
    {150, true, {
        "................",
        ".##############.",
        ".#............#.",
        ".#............#.",
        ".#....####....#.",
        ".#....#..#....#.",
        ".#....#..#....#.",
        ".#....#..#....#.",
        ".#....#..#....#.",
        ".#....#..#....#.",
        ".#....#..#....#.",
        ".#....####....#.",
        ".#............#.",
        ".#............#.",
        ".##############.",
        "................"
    }},
};

}

// Searches the thirteen entries in table order, so if two entries shared an id the earlier one
// would win. The result points into the static table itself.
const IconPixelArt* FindIconPixelArt(int iconId)
{
    for (const IconPixelArt& icon : icons)
        if (icon.id == iconId)
            return &icon;
    // An id not in the table gives null. RenderIconImage then returns false, and LoadIconTexture
    // leaves the texture as it was.
    return nullptr;
}

// Lets a caller walk every icon, in declared order, without knowing the ids.
std::span<const IconPixelArt> AllIconPixelArt()
{
    // std::begin and std::end of a built-in array give pointers to its first and past-the-last
    // elements, so the span's size follows the table when entries are added or removed.
    return {std::begin(icons), std::end(icons)};
}

// Looks a letter up in a fixed palette of fifteen entries and writes its red, green and blue into
// rgb[0], rgb[1] and rgb[2]. The letters match the legend above the icon table, plus '#' for the
// shapes of the one-colour icons.
bool IconPaletteColour(char code, std::uint8_t rgb[3])
{
    // Local to the lookup, so the palette layout stays private to this function.
    struct Entry
    {
        char code;
        std::uint8_t r, g, b;
    };
    // static constexpr, so the table is built at compile time and not on each call. '.' has no
    // entry: RenderIconImage tests for '.' before calling here, and a call with '.' would return
    // false. '#' is the only entry with a zero blue byte, and that zero is what the invert path of
    // RenderIconImage tests to make a pixel opaque.
    static constexpr Entry palette[] = {
        {'#', 0, 0, 0},       {'W', 255, 255, 255}, {'w', 224, 224, 224}, {'l', 192, 192, 192}, {'g', 128, 128, 128},
        {'d', 80, 80, 80},    {'k', 40, 40, 40},    {'R', 220, 40, 40},   {'G', 40, 170, 60},   {'Y', 230, 210, 60},
        {'O', 240, 140, 40},  {'P', 150, 80, 190},  {'C', 60, 190, 200},  {'M', 200, 80, 150},  {'b', 70, 110, 220},
    };
    // The codes are all distinct, so the order of the entries does not change any result.
    for (const Entry& entry : palette) {
        if (entry.code == code) {
            // Written in RGB order; RenderIconImage reorders the bytes into BGRA itself.
            rgb[0] = entry.r;
            rgb[1] = entry.g;
            rgb[2] = entry.b;
            return true;
        }
    }
    // On a miss rgb is left as the caller filled it, which is black in RenderIconImage; that
    // caller returns false in this case anyway.
    return false;
}
