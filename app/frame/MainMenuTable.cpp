/*
 * Holds the atlas window's menu commands and the keys without a menu item as two constant arrays,
 * handed out as spans. MainMenu.cpp reads the rows twice: once to build menus and items from each
 * text's path, and once to parse the shortcut after the tab into the accelerator table, to which
 * it then adds the extra keys. Row order fixes menu order, since a menu is made the first time a
 * row names it. Every shortcut must use names ParseShortcut knows, or building the accelerators
 * throws std::invalid_argument.
 */
#include "app/frame/MainMenuTable.h"

#include <wx/defs.h>

namespace {

// Names the checkable flag so each row shows whether CreateMainMenuBar makes it a wxITEM_CHECK
// item; the check mark itself still comes from the update handler.
constexpr bool kCheck = true;
// A row such as {32779, "&View/&Reset\tCtrl+R", "Reset the view\nReset view", kPlain} becomes the
// plain item Reset in the View menu, run by Ctrl+R, with "Reset the view" in the status bar and
// "Reset view" after the line break; an empty prompt leaves the status text empty.
constexpr bool kPlain = false;

// The document's commands come first in each menu, then the view's, then
// the application's.
constexpr MainMenuItem kItems[] = {
    {57601, "&File/&Open Data Set...\tCtrl+O", "Open a data file\nOpen data file", kPlain},
    {32810, "&File/&Import Data Set List...", "Import list of data sets\nImport list of data sets", kPlain},
    {32811, "&File/&New Tab\tCtrl+T", "", kPlain},
    {32812, "&File/Close &Tab\tCtrl+W", "", kPlain},
    {32808, "&File/&Save Data Set...\tCtrl+S", "", kPlain},
    {32815, "&File/&Close Data Set\tCtrl+Del", "", kPlain},
    {32840, "&File/New &Window\tCtrl+N", "Open another atlas window\nNew window", kPlain},
    {wxID_EXIT, "&File/&Quit\tCtrl+Q", "Close every window and end the program\nQuit", kPlain},

    {57634, "&Edit/&Copy\tCtrl+C", "", kPlain},
    {57635, "&Edit/Cu&t\tCtrl+X", "", kPlain},
    {57637, "&Edit/&Paste\tCtrl+V", "", kPlain},
    {57642, "&Edit/&Select All\tCtrl+A", "", kPlain},
    {32806, "&Edit/Copy &Image\tCtrl+Shift+C", "", kPlain},

    {32782, "&Atlas/&Show Outer Structures", "Show outer brain structures\nShow outer structures", kPlain},
    {32783, "&Atlas/Show &Inner Structures", "Show inner structures\nShow inner structures", kPlain},
    {32784, "&Atlas/&Hide All Structures", "Hide all brain structures\nHide all structures", kPlain},
    {32781, "&Atlas/&Transparent", "Draw brain structures as transparent\nTransparent brain structures", kCheck},
    {32834, "&Atlas/Show &Enclosing Structure\tCtrl+E", "Show the enclosing structure\nShow enclosing structure",
     kPlain},
    {32809, "&Atlas/Fi&nd Genes\tCtrl+F",
     "Search for genes\nSearch for genes by differential expression in a region", kPlain},
    {32908, "&Atlas/Find Effe&rent Projections", "Find projections from structure\nFind projections from structure",
     kPlain},
    {32909, "&Atlas/Find &Afferent Projections", "Find projections to a structure\nFind projections to a structure",
     kPlain},
    {32804, "&Atlas/Sa&gittal Sections\tF1", "", kCheck},
    {32802, "&Atlas/&Coronal Sections\tF2", "", kCheck},
    {32803, "&Atlas/H&orizontal Sections\tF3", "", kCheck},
    {32857, "&Atlas/Show &Annotation on Sections", "", kCheck},
    {32788, "&Atlas/Show &Full Resolution Image\tF4", "", kPlain},

    {32785, "&Data/&Show All", "Show all data\nShow all data", kPlain},
    {32786, "&Data/&Hide All", "Hide all data\nHide all data", kPlain},
    {32787, "&Data/&Toggle All", "Toggle data visibility by structure\nToggle data visibility", kPlain},
    {32835, "&Data/T&hreshold Controls", "Show data threshold controls\nData threshold controls", kCheck},
    {32900, "&Data/&Raw Colors/&User Defined", "Draw data with user-defined colors\nUser defined colors", kCheck},
    {32901, "&Data/&Raw Colors/&Atlas", "Draw data using atlas colors\nAtlas colors", kCheck},
    {32902, "&Data/&Raw Colors/&Signal Level", "Draw data using a data level heat map\nData level heat map", kCheck},
    {32903, "&Data/&Raw Colors/&Jet", "Draw data using the jet color map\nJet color map", kCheck},
    {32904, "&Data/&Z-score Colors/&Green Red", "Draw data using the green red color map\nGreen red color map",
     kCheck},
    {32905, "&Data/&Z-score Colors/&Blue Red", "Draw data using the blue red color map\nBlue red color map", kCheck},
    {32906, "&Data/&Z-score Colors/&Red Yellow Blue",
     "Draw data using the red yellow blue color map\nRed yellow blue color map", kCheck},
    {32838, "&Data/&Find Similar\tCtrl+Shift+F", "", kPlain},
    {32839, "&Data/Find Similar as &Graph\tCtrl+Shift+G",
     "Grow a co-expression graph by similarity searches\nFind similar as graph", kPlain},
    {32795, "&Data/&Get Info", "", kPlain},
    {32866, "&Data/&View Images", "", kPlain},

    {32779, "&View/&Reset\tCtrl+R", "Reset the view\nReset view", kPlain},
    {32807, "&View/Clipping &Planes\tCtrl+L", "Adjust clipping planes\nAdjust clipping planes", kCheck},
    {32799, "&View/Too&l/&Rotate\tCtrl+1", "View rotation tool\nView rotation tool", kCheck},
    {32800, "&View/Too&l/&Pan\tCtrl+2", "View panning tool\nView panning tool", kCheck},
    {32801, "&View/Too&l/&Select\tCtrl+3", "Selection tool\nSelection tool", kCheck},
    {32796, "&View/C&ompass/Show in &Corner", "Show compass in corner\nCompass in corner", kCheck},
    {32797, "&View/C&ompass/Show at &Origin", "Show compass at the origin\nCompass at the origin", kCheck},
    {32798, "&View/C&ompass/&Hide", "Hide compass\nHide compass", kCheck},
    {32844, "&View/&Show All Views\tCtrl+Shift+A", "", kPlain},
    {32825, "&View/&Center on Selection\tCtrl+Space", "", kPlain},
    {32775, "&View/&Image Controls", "", kCheck},
    {32850, "&View/&Full Screen\tF11", "", kPlain},
    {32805, "&View/&Expanded View\tF12", "", kCheck},
    {32794, "&View/&Options...", "Change the program's settings\nOptions", kPlain},

    {32819, "&Bookmarks/&New Bookmark\tCtrl+D", "", kPlain},
    {32820, "&Bookmarks/New &Group", "", kPlain},
    {32822, "&Bookmarks/&Mark for Snapback\tCtrl+M", "", kPlain},
    {32823, "&Bookmarks/&Go Back\tCtrl+G", "", kPlain},

    {57664, "&Help/&About Corvane 2...", "Show the program's version\nAbout", kPlain},
    {32816, "&Help/Corvane &Web Site", "Open the atlas web site in the browser\nWeb site", kPlain},
    {32817, "&Help/Online &Help", "Open the online help in the browser\nOnline help", kPlain},
    {32818, "&Help/&Release Notes", "Show the release notes\nRelease notes", kPlain},
    {32867, "&Help/&Download Atlases...", "Download and install atlases\nDownload atlases", kPlain},
};

// Added after the menus' own keys: 57634, 57635 and 57637 are Copy, Cut and Paste again, so those
// commands answer both Ctrl+C and Ctrl+Insert and so on, while 32813, 32814 and 32871 have no menu
// row at all. Ctrl+Insert, Shift+Del and Shift+Insert are also keys KeyGoesToTextField leaves to a
// focused search field, as is Ctrl+Del on Close Data Set.
constexpr ExtraShortcut kExtraShortcuts[] = {
    {32813, "Ctrl+Tab"},      {32814, "Ctrl+Shift+Tab"}, {32871, "Esc"},
    {57634, "Ctrl+Insert"},   {57635, "Shift+Del"},      {57637, "Shift+Insert"},
};

}

// A view over the static array, valid for the whole run. Moving a row can move a whole menu, since
// menus are made in the order of their first rows; Help is last only because its first row is.
std::span<const MainMenuItem> MainMenuItems()
{
    return kItems;
}

// Parsed after the menu shortcuts by MainAccelerators; every string must parse with ParseShortcut,
// whose named keys include Tab and Esc.
std::span<const ExtraShortcut> ExtraShortcuts()
{
    return kExtraShortcuts;
}
