/*
 * Checks two key rules of the main frame. KeyGoesToTextField decides from the key code and the
 * Ctrl, Shift and Alt flags whether a focused text field keeps a press. AcceleratorTable maps a
 * key with exactly its modifiers to a command id.
 */
#include "app/frame/AcceleratorTable.h"
#include "app/frame/KeyPress.h"

#include <gtest/gtest.h>

namespace {

TEST(TextFieldKeysTest, EditingKeysGoToTheFieldAndEverythingElseToTheFrame)
{
    struct Case
    {
        const char* what;
        KeyPress key;
        bool toField;
    };
    // KeyPress fields are key code, Ctrl, Shift and Alt, in that order. Alt with a letter goes to
    // the frame even with Ctrl, yet Alt+Enter stays in the field.
    const Case cases[] = {
        {"Ctrl+C", {'C', true}, true},
        {"Ctrl+V", {'V', true}, true},
        {"Ctrl+X", {'X', true}, true},
        {"Ctrl+Z", {'Z', true}, true},
        {"Ctrl+Shift+C", {'C', true, true}, true},
        {"C alone", {'C'}, false},
        {"Alt+C", {'C', false, false, true}, false},
        {"Ctrl+A", {'A', true}, true},
        {"Ctrl+Y", {'Y', true}, true},
        {"Ctrl+Shift+Z", {'Z', true, true}, true},
        {"Ctrl+Alt+A", {'A', true, false, true}, false},
        {"Ctrl+Insert", {kInsertKeyCode, true}, true},
        {"Shift+Insert", {kInsertKeyCode, false, true}, true},
        {"Insert", {kInsertKeyCode}, false},
        {"Backspace", {kBackspaceKeyCode}, true},
        {"Ctrl+Space", {' ', true}, false},
        {"Ctrl+O", {'O', true}, false},
        {"Delete", {kDeleteKeyCode}, true},
        {"Shift+Delete", {kDeleteKeyCode, false, true}, true},
        {"Ctrl+Delete", {kDeleteKeyCode, true}, true},
        {"keypad Delete", {kKeypadDeleteKeyCode}, true},
        {"Enter", {kEnterKeyCode}, true},
        {"Alt+Enter", {kEnterKeyCode, false, false, true}, true},
        {"keypad Enter", {kKeypadEnterKeyCode}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyGoesToTextField(c.key), c.toField) << c.what;
}

TEST(AcceleratorTableTest, FindsTheCommandOfAKeyWithExactlyItsModifiers)
{
    // Lookup needs every modifier to match. Ctrl+C finds 57634, but C alone or Ctrl+Alt+C finds
    // nothing, and an absent result tests false.
    const AcceleratorTable table({{{'C', true}, 57634}, {{'C', true, true}, 32806}, {{kDeleteKeyCode, true}, 32815}});
    EXPECT_EQ(table.FindCommand({'C', true}), 57634);
    EXPECT_EQ(table.FindCommand({'C', true, true}), 32806);
    EXPECT_EQ(table.FindCommand({kDeleteKeyCode, true}), 32815);
    EXPECT_FALSE(table.FindCommand({'C'}));
    EXPECT_FALSE(table.FindCommand({'C', true, false, true}));
    EXPECT_FALSE(table.FindCommand({kDeleteKeyCode}));
}

}
