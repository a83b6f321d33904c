/*
 * Keeps the tool bar's icons as pixel art, each made of 16 rows of 16 characters and stored under
 * the command id of its button, and hands one out by id. The ids are the menu commands of
 * MainMenuTable.cpp, such as 57601 for Open Data Set, 32815 for Close Data Set, and 32802, 32803
 * and 32804 for the coronal, horizontal and sagittal views, plus kStopIconId for the Stop icon. A
 * command with no entry here has no pixel art, and the lookup says so with a null pointer.
 */
#include "app/frame/ToolBarPixelArt.h"

namespace {

// Palette letters as in the GL button icons; '.' is transparent.
const IconPixelArt images[] = {
    // open data file: an opened yellow folder
    {57601, false, {
        "................",
        "................",
        "................",
        ".dddd...........",
        "dYYYYd..........",
        "dYYYYYddddddd...",
        "dYYYYYYYYYYYd...",
        "dYYddddddddddddd",
        "dYdOOOOOOOOOOOd.",
        "dYdOOOOOOOOOOOd.",
        "ddOOOOOOOOOOOd..",
        "ddOOOOOOOOOOOd..",
        "dOOOOOOOOOOOd...",
        "ddddddddddddd...",
        "................",
        "................"
    }},
    // close data file: a page crossed out in red
    {32815, false, {
        "................",
        "..ddddddddd.....",
        "..dWWWWWWWdd....",
        "..dWWWWWWWdWd...",
        "..dWgggggWdddd..",
        "..dWWWWWWWWWWd..",
        "..dWggRRWWRRgd..",
        "..dWWWRRRRRWWd..",
        "..dWgggRRRggWd..",
        "..dWWWRRRRRWWd..",
        "..dWggRRggRRgd..",
        "..dWWWWWWWWWWd..",
        "..dWggggggggWd..",
        "..dWWWWWWWWWWd..",
        "..dddddddddddd..",
        "................"
    }},
    // rotate tool: a blue arrow turning round
    {32799, false, {
        "................",
        ".....bbbbbb.....",
        "...bbbbbbbbbb...",
        "..bbb......bbb..",
        ".bbb........bbb.",
        ".bb..........bb.",
        "bbb..........bbb",
        "bb............bb",
        "bb............bb",
        "bbb.....bbbbbbbb",
        ".bb......bbbbbb.",
        ".bbb......bbbb..",
        "..bbb......bb...",
        "...bbbb.........",
        ".....bbbb.......",
        "................"
    }},
    // pan tool: arrows to the four sides
    {32800, false, {
        ".......kk.......",
        "......kkkk......",
        ".....kkkkkk.....",
        ".......kk.......",
        ".......kk.......",
        "..k....kk....k..",
        ".kk....kk....kk.",
        "kkkkkkkkkkkkkkkk",
        "kkkkkkkkkkkkkkkk",
        ".kk....kk....kk.",
        "..k....kk....k..",
        ".......kk.......",
        ".......kk.......",
        ".....kkkkkk.....",
        "......kkkk......",
        ".......kk......."
    }},
    // selection tool: a pointer
    {32801, false, {
        "...k............",
        "...kk...........",
        "...kWk..........",
        "...kWWk.........",
        "...kWWWk........",
        "...kWWWWk.......",
        "...kWWWWWk......",
        "...kWWWWWWk.....",
        "...kWWWWWWWk....",
        "...kWWWWWkkkk...",
        "...kWWkWWk......",
        "...kWk.kWWk.....",
        "...kk..kWWk.....",
        "...k....kWWk....",
        "........kWWk....",
        ".........kk....."
    }},
    // sagittal sections: a box cut by a red plane from front to back
    {32804, false, {
        "................",
        "......gggggggggg",
        ".....g...R....gg",
        "....g...RR...g.g",
        "...gggggRRgggg.g",
        "...g...RRRg..g.g",
        "...g...RRRg..g.g",
        "...g...RRRg..g.g",
        "...g...RRRg..g.g",
        "...g...RRRg..g.g",
        "...g...RRRg..gg.",
        "...g...RR.g..g..",
        "...g...R..g.g...",
        "...gggggggggg...",
        "................",
        "................"
    }},
    // coronal sections: a box cut by a green plane facing the viewer
    {32802, false, {
        "................",
        "......gggggggggg",
        ".....g........gg",
        "....g........g.g",
        "...ggggggggggg.g",
        "...g.GGGGGGG.g.g",
        "...g.GGGGGGG.g.g",
        "...g.GGGGGGG.g.g",
        "...g.GGGGGGG.g.g",
        "...g.GGGGGGG.g.g",
        "...g.GGGGGGG.gg.",
        "...g.GGGGGGG.g..",
        "...g.........g..",
        "...ggggggggggg..",
        "................",
        "................"
    }},
    // horizontal sections: a box cut by a blue level plane
    {32803, false, {
        "................",
        "......gggggggggg",
        ".....g........gg",
        "....g........g.g",
        "...ggggggggggg.g",
        "...g.........g.g",
        "...g...bbbbbbbbg",
        "...g..bbbbbbbbbg",
        "...g.bbbbbbbbbbg",
        "...gbbbbbbbbbbg.",
        "...g.........gg.",
        "...g.........g..",
        "...g.........g..",
        "...ggggggggggg..",
        "................",
        "................"
    }},
    // center view on selection: a target
    {32825, false, {
        ".......k........",
        ".......k........",
        ".....kkkkk......",
        "....k..k..k.....",
        "...k...k...k....",
        "..k....k....k...",
        "..k...RRR...k...",
        "kkkkkkRRRkkkkkkk",
        "..k...RRR...k...",
        "..k....k....k...",
        "...k...k...k....",
        "....k..k..k.....",
        ".....kkkkk......",
        ".......k........",
        ".......k........",
        "................"
    }},
    // clipping planes: a box with a cyan plane across a corner
    {32807, false, {
        "................",
        "......gggggggggg",
        ".....g........gg",
        "....g........g.g",
        "...ggggggggggg.g",
        "...g.........g.g",
        "...g.......CCg.g",
        "...g.....CCCCg.g",
        "...g...CCCCCCg.g",
        "...g.CCCCCCCCg.g",
        "...gCCCCCCCCCgg.",
        "...gCCCCCCCCCg..",
        "...g.........g..",
        "...ggggggggggg..",
        "................",
        "................"
    }},
    // toggle the ontology and gene list: a list beside a panel
    {32805, false, {
        "................",
        "dddddddddddddddd",
        "dWWWWWdlllllllld",
        "dWkkkWdlllllllld",
        "dWWWWWdlllllllld",
        "dWkkWWdlllllllld",
        "dWWWWWdlllllllld",
        "dWkkkWdlllllllld",
        "dWWWWWdlllllllld",
        "dWkkWWdlllllllld",
        "dWWWWWdlllllllld",
        "dWkkkWdlllllllld",
        "dWWWWWdlllllllld",
        "dddddddddddddddd",
        "................",
        "................"
    }},
    // Stop: a red octagon with a white bar
    {kStopIconId, false, {
        "................",
        ".....RRRRRR.....",
        "....RRRRRRRR....",
        "...RRRRRRRRRR...",
        "..RRRRRRRRRRRR..",
        ".RRRRRRRRRRRRRR.",
        ".RRRRRRRRRRRRRR.",
        ".RRWWWWWWWWWWRR.",
        ".RRWWWWWWWWWWRR.",
        ".RRRRRRRRRRRRRR.",
        ".RRRRRRRRRRRRRR.",
        "..RRRRRRRRRRRR..",
        "...RRRRRRRRRR...",
        "....RRRRRRRR....",
        ".....RRRRRR.....",
        "................"
    }},
};

}

// Finds the icon drawn for a command. The pointer refers to the static table, so it stays valid
// for the whole run and must not be freed. Callers get nullptr for any command without an icon,
// such as 32779 (Reset), and must check before using it. The table's order does not change the
// result unless two entries share an id.
const IconPixelArt* FindToolBarPixelArt(int commandId)
{
    // A plain linear scan over the twelve entries that stops at the first matching id, so with a
    // duplicate id the earlier entry would win. For example, 32807 passes the nine entries before
    // it and returns the clipping-planes box.
    for (const IconPixelArt& image : images)
        if (image.id == commandId)
            return &image;
    // Reached for every id without a drawing, including each menu command other than the eleven
    // listed; the caller decides what to show then.
    return nullptr;
}
