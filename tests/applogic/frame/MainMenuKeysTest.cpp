/*
 * Checks the accelerator table from MainAccelerators against each main-menu shortcut and its
 * command id, with wxWidgets key codes for keys that are not letters or digits. Some commands have
 * two keys, such as Ctrl+C and Ctrl+Insert for 57634, or Ctrl+X and Shift+Del for 57635.
 */
#include "app/frame/MainMenu.h"

#include <gtest/gtest.h>

#include <wx/defs.h>

namespace {

TEST(MainMenuKeysTest, EveryShortcutRunsItsCommand)
{
    struct Case
    {
        const char* what;
        KeyPress key;
        int command;
    };
    const Case cases[] = {
        {"Ctrl+O", {'O', true}, 57601},
        {"Ctrl+T", {'T', true}, 32811},
        {"Ctrl+W", {'W', true}, 32812},
        {"Ctrl+Tab", {WXK_TAB, true}, 32813},
        {"Ctrl+Shift+Tab", {WXK_TAB, true, true}, 32814},
        {"Ctrl+S", {'S', true}, 32808},
        {"Ctrl+Del", {WXK_DELETE, true}, 32815},
        {"Ctrl+C", {'C', true}, 57634},
        {"Ctrl+Insert", {WXK_INSERT, true}, 57634},
        {"Ctrl+X", {'X', true}, 57635},
        {"Shift+Del", {WXK_DELETE, false, true}, 57635},
        {"Ctrl+V", {'V', true}, 57637},
        {"Shift+Insert", {WXK_INSERT, false, true}, 57637},
        {"Ctrl+A", {'A', true}, 57642},
        {"Ctrl+Shift+C", {'C', true, true}, 32806},
        {"Ctrl+E", {'E', true}, 32834},
        {"Ctrl+F", {'F', true}, 32809},
        {"F1", {WXK_F1}, 32804},
        {"F2", {WXK_F2}, 32802},
        {"F3", {WXK_F3}, 32803},
        {"F4", {WXK_F4}, 32788},
        {"Ctrl+Shift+F", {'F', true, true}, 32838},
        {"Ctrl+Shift+G", {'G', true, true}, 32839},
        {"Ctrl+R", {'R', true}, 32779},
        {"Ctrl+L", {'L', true}, 32807},
        {"Ctrl+1", {'1', true}, 32799},
        {"Ctrl+2", {'2', true}, 32800},
        {"Ctrl+3", {'3', true}, 32801},
        {"Ctrl+Shift+A", {'A', true, true}, 32844},
        {"Ctrl+Space", {WXK_SPACE, true}, 32825},
        {"F11", {WXK_F11}, 32850},
        {"F12", {WXK_F12}, 32805},
        {"Esc", {WXK_ESCAPE}, 32871},
        {"Ctrl+D", {'D', true}, 32819},
        {"Ctrl+M", {'M', true}, 32822},
        {"Ctrl+G", {'G', true}, 32823},
        {"Ctrl+Q", {'Q', true}, wxID_EXIT},
    };
    // The table is built once and shared by both loops.
    const AcceleratorTable table = MainAccelerators();
    for (const Case& c : cases)
        EXPECT_EQ(table.FindCommand(c.key), c.command) << c.what;

    // Keys near those of the table run nothing.
    for (const KeyPress& key : {KeyPress{'O'}, KeyPress{'O', true, true}, KeyPress{'O', true, false, true},
                                KeyPress{WXK_TAB}, KeyPress{WXK_DELETE}, KeyPress{WXK_F5}, KeyPress{'4', true}})
        EXPECT_FALSE(table.FindCommand(key)) << key.keyCode;
}

}
