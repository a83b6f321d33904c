/*
 * Checks the startup command-line helpers, which work in a chain. ParseStartupCommandLine turns
 * program arguments into a raw line, a shell command kind and a file. FindUrlArgument pulls a link
 * back out of such a raw line. ShellOpenCommand builds the open command for an instance already
 * running, and ChooseFirstWindow picks the first window from a parsed line and a link flag. Each
 * test is a table checked field by field, with the raw line named on failure.
 */
#include "app/application/StartupCommandLine.h"

#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(StartupCommandLine, QuotesEveryArgumentButTheSwitchesAndNamesTheShellCommand)
{
    using Shell = StartupCommandLine::ShellCommand;
    struct Case
    {
        std::vector<std::string> arguments;
        std::string rawLine;
        Shell shellCommand;
        std::string file;
    };
    // Only the switches stay bare; every other argument is quoted, even an empty link. No
    // arguments give New, and a dde switch gives Dde even with no file. A file or a url switch
    // gives Open, with the following text as the file.
    const Case cases[] = {
        {{}, "", Shell::New, ""},
        {{"/dde", "/home/u/a b.xpz"}, "/dde \"/home/u/a b.xpz\"", Shell::Dde, "/home/u/a b.xpz"},
        {{"/dde"}, "/dde", Shell::Dde, ""},
        // A path is a file, though it starts with a slash.
        {{"/home/u/x.xpz"}, "\"/home/u/x.xpz\"", Shell::Open, "/home/u/x.xpz"},
        {{"/url", "zeph://a b/?atlas=1"}, "/url \"zeph://a b/?atlas=1\"", Shell::Open, "zeph://a b/?atlas=1"},
        {{"/url", ""}, "/url \"\"", Shell::Open, ""},
    };
    for (const Case& c : cases) {
        StartupCommandLine commandLine = ParseStartupCommandLine(c.arguments);
        EXPECT_EQ(commandLine.rawLine, c.rawLine);
        EXPECT_EQ(commandLine.shellCommand, c.shellCommand) << c.rawLine;
        EXPECT_EQ(commandLine.file, c.file) << c.rawLine;
    }
}

TEST(StartupCommandLine, CutsTheLinkAfterTheUrlSwitchUpToTheLastQuote)
{
    struct Case
    {
        std::string rawLine;
        std::optional<std::string> link;  // nothing: no switch
        bool refused;
    };
    // The link starts after the switch, past an opening quote if there is one, and ends before the
    // last quote in the line. So with two quoted arguments it takes in the inner quotes and the
    // second argument. A bare switch or no switch gives nullopt. A switch followed by text but no
    // usable closing quote throws, as does an empty link.
    const Case cases[] = {
        {"/url \"zeph://x/?atlas=1\"", "zeph://x/?atlas=1", false},
        {"/url \"zeph://x/?gene=a b\"", "zeph://x/?gene=a b", false},
        // Without an opening quote the link still ends before the last one.
        {"/url zeph://x/?a=1\"", "zeph://x/?a=1", false},
        {"/dde /url \"zeph://x\" \"other\"", "zeph://x\" \"other", false},
        {"\"file.xpz\"", std::nullopt, false},
        {"/url", std::nullopt, false},
        {"", std::nullopt, false},
        {"/url zeph://x", std::nullopt, true},
        {"/url \"\"", std::nullopt, true},
        {"/url \"", std::nullopt, true},
        // The last quote stands before the link would start.
        {"\"a\" /url zeph://x", std::nullopt, true},
        {"\"/url zeph://x", std::nullopt, true},
    };
    for (const Case& c : cases) {
        // Refused lines are checked only by message; continue skips the value check, which would
        // throw again.
        if (c.refused) {
            EXPECT_EQ(ThrownText<std::runtime_error>([&] { FindUrlArgument(c.rawLine); }),
                      "Could not interpret command: " + c.rawLine);
            continue;
        }
        EXPECT_EQ(FindUrlArgument(c.rawLine), c.link) << c.rawLine;
    }
}

TEST(StartupCommandLine, TheOpenCommandForTheRunningProgramNamesTheFileWhereverTheSwitchStands)
{
    struct Case
    {
        std::vector<std::string> arguments;
        std::optional<std::u16string> command;
    };
    // A relative file is joined to the given folder and an absolute one kept, with the switch
    // before or after it. Without both the dde switch and a file there is no command.
    const Case cases[] = {
        {{"/dde", "a.xpz"}, u"[open(\"/home/u/a.xpz\")]"},
        {{"a.xpz", "/dde"}, u"[open(\"/home/u/a.xpz\")]"},
        {{"/dde", "/data/b c.xpz"}, u"[open(\"/data/b c.xpz\")]"},
        {{"a.xpz"}, std::nullopt},
        {{"/dde"}, std::nullopt},
        {{}, std::nullopt},
    };
    // The command is a UTF-16 string, so the expected values use u-prefixed literals.
    for (const Case& c : cases)
        EXPECT_EQ(ShellOpenCommand(ParseStartupCommandLine(c.arguments), "/home/u"), c.command)
            << ParseStartupCommandLine(c.arguments).rawLine;
}

// With the link flag set, Url wins over both a dde open command and a plain file. Without it, the
// dde line chooses the atlas window and a plain file the open-file window.
TEST(StartupCommandLine, ALinkComesBeforeTheShellCommand)
{
    StartupCommandLine none = ParseStartupCommandLine({});
    StartupCommandLine dde = ParseStartupCommandLine({"/dde", "a.xpz"});
    StartupCommandLine file = ParseStartupCommandLine({"a.xpz"});
    EXPECT_EQ(ChooseFirstWindow(none, false), FirstWindow::New);
    EXPECT_EQ(ChooseFirstWindow(dde, false), FirstWindow::AtlasForDde);
    EXPECT_EQ(ChooseFirstWindow(file, false), FirstWindow::OpenFile);
    EXPECT_EQ(ChooseFirstWindow(file, true), FirstWindow::Url);
    EXPECT_EQ(ChooseFirstWindow(dde, true), FirstWindow::Url);
}

}
