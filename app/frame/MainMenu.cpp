/*
 * Turns the rows of MainMenuItems into a wx menu bar, and the same rows plus ExtraShortcuts into
 * an accelerator table, so a menu's shortcut label and the key that runs it come from one string.
 * CreateMainMenuBar splits each row's path and lets MenuTree create the menus as they are first
 * named. MainAccelerators parses the text after the tab with ParseShortcut, which throws
 * std::invalid_argument on a name it does not know.
 */
#include "app/frame/MainMenu.h"

#include "app/frame/CommandMenuItem.h"
#include "app/frame/MainMenuTable.h"

#include <wx/defs.h>
#include <wx/menu.h>

#include <boost/algorithm/string/split.hpp>
#include <boost/format.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct NamedKey
{
    std::string_view name;
    int keyCode;
};

const NamedKey kNamedKeys[] = {
    {"Del", WXK_DELETE}, {"Insert", WXK_INSERT}, {"Space", WXK_SPACE}, {"Tab", WXK_TAB}, {"Esc", WXK_ESCAPE},
    {"F1", WXK_F1},      {"F2", WXK_F2},         {"F3", WXK_F3},       {"F4", WXK_F4},   {"F11", WXK_F11},
    {"F12", WXK_F12},
};

// "Ctrl+Shift+C" as a key press. The table is ours, so a name it does not
// know is a fault of the program.
KeyPress ParseShortcut(std::string_view keys)
{
    std::vector<std::string> parts;
    // Splits on '+', so "Ctrl+Shift+C" gives Ctrl, Shift and C; the last part is the key, and
    // every earlier part must be a modifier.
    boost::algorithm::split(parts, keys, [](char c) { return c == '+'; });
    KeyPress press;
    const std::string& key = parts.back();
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] == "Ctrl")
            press.control = true;
        else if (parts[i] == "Shift")
            press.shift = true;
        else if (parts[i] == "Alt")
            press.alt = true;
        else
            throw std::invalid_argument((boost::format("Unknown modifier in shortcut \"%1%\".") % keys).str());
    }
    // A single capital letter or digit is its own code, as KeyPress expects; a lowercase letter
    // falls through to the named keys and throws.
    if (key.size() == 1 && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9'))) {
        press.keyCode = key[0];
        return press;
    }
    // Names match exactly and by case, so "Del" is found and "Delete" throws.
    for (const NamedKey& named : kNamedKeys) {
        if (named.name == key) {
            press.keyCode = named.keyCode;
            return press;
        }
    }
    throw std::invalid_argument((boost::format("Unknown key in shortcut \"%1%\".") % keys).str());
}

// The status-bar part of a prompt; the part after the line break is the
// tooltip's.
std::string_view StatusPrompt(std::string_view prompt)
{
    // With no line break, find returns npos and the whole prompt is kept.
    return prompt.substr(0, prompt.find('\n'));
}

wxString FromUtf8(std::string_view text)
{
    // The length is passed because a string_view need not end in a null.
    return wxString::FromUTF8(text.data(), text.size());
}

// The menus by their path ("&View/Too&l"), made on first use, so that
// menus appear in the order of their first item.
class MenuTree
{
public:
    explicit MenuTree(wxMenuBar* menuBar)
        : bar(menuBar)
    {
    }

    wxMenu* MenuAt(std::string_view path)
    {
        for (const auto& [knownPath, menu] : menus) {
            if (knownPath == path)
                return menu;
        }
        auto* menu = new wxMenu();
        // A submenu path first makes or finds its parent, so "&Data/&Raw Colors" creates "&Data"
        // on the bar before the submenu is appended to it.
        const std::size_t slash = path.rfind('/');
        if (slash == std::string_view::npos)
            bar->Append(menu, FromUtf8(path));
        else
            MenuAt(path.substr(0, slash))->AppendSubMenu(menu, FromUtf8(path.substr(slash + 1)));
        menus.emplace_back(std::string(path), menu);
        return menu;
    }

private:
    wxMenuBar* bar;
    std::vector<std::pair<std::string, wxMenu*>> menus;
};

}

wxMenuBar* CreateMainMenuBar()
{
    auto* bar = new wxMenuBar();
    MenuTree tree(bar);
    for (const MainMenuItem& item : MainMenuItems()) {
        const std::string_view text = item.text;
        // The slash is sought only before the tab, and the label keeps its "\tCtrl+O" part, which
        // wx shows as the item's shortcut text.
        const std::size_t slash = text.substr(0, text.find('\t')).rfind('/');
        AppendCommandItem(*tree.MenuAt(text.substr(0, slash)), item.command, FromUtf8(text.substr(slash + 1)),
                          FromUtf8(StatusPrompt(item.prompt)), item.checkable ? wxITEM_CHECK : wxITEM_NORMAL);
    }
    return bar;
}

AcceleratorTable MainAccelerators()
{
    std::vector<Accelerator> entries;
    for (const MainMenuItem& item : MainMenuItems()) {
        const std::string_view text = item.text;
        const std::size_t tab = text.find('\t');
        if (tab != std::string_view::npos)
            entries.push_back({ParseShortcut(text.substr(tab + 1)), item.command});
    }
    // Extras come after the menu keys, so one command may have several keys.
    for (const ExtraShortcut& extra : ExtraShortcuts())
        entries.push_back({ParseShortcut(extra.keys), extra.command});
    return AcceleratorTable(std::move(entries));
}
