#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the program was started to do, read from its arguments (without the
// program's own name). Only "/dde" and "/url" are switches: a path that
// starts with a slash is a file name.
struct StartupCommandLine
{
    enum class ShellCommand
    {
        // No argument: a new window.
        New,
        // "/dde FILE": started by the desktop to open FILE.
        Dde,
        // A file name: open that file.
        Open,
    };

    ShellCommand shellCommand = ShellCommand::New;
    // The file to open, for Dde and Open.
    std::string file;
    // The arguments joined by blanks, each non-switch argument in double
    // quotes, so that a link is found whether it holds blanks or not.
    std::string rawLine;
};

StartupCommandLine ParseStartupCommandLine(const std::vector<std::string>& arguments);

// The DDE command that opens the file of a "/dde" start, wherever the switch
// stands among the arguments. The file is made absolute against
// `workingFolder`: a running instance that receives the command works in a
// folder of its own. Nothing without the switch or without a file.
std::optional<std::u16string> ShellOpenCommand(const StartupCommandLine& commandLine,
                                               const std::filesystem::path& workingFolder);

// The link given after "/url " in a raw command line: it starts after the
// blank (and one double quote there) and ends before the last double quote
// of the line. Nothing when the line has no "/url ". Throws "Could not
// interpret command: %1%" with the whole line when no link can be cut out.
std::optional<std::string> FindUrlArgument(const std::string& rawLine);

// The window that start-up opens first.
enum class FirstWindow
{
    Url,
    New,
    AtlasForDde,
    OpenFile,
};

FirstWindow ChooseFirstWindow(const StartupCommandLine& commandLine, bool hasLink);
