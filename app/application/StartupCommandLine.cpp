/*
 * Reads the start-up arguments into a StartupCommandLine: a rebuilt raw line, the first non-switch
 * argument as the file, and whether /dde asked for a shell command. From that it makes the open
 * command to forward, takes a link out of the raw line after /url, and picks the first window to
 * show.
 */
#include "app/application/StartupCommandLine.h"

#include "app/application/DdeCommandRouter.h"
#include "core/Utf16Text.h"

#include <boost/format.hpp>

#include <stdexcept>

namespace {

constexpr const char* kDdeSwitch = "/dde";
constexpr const char* kUrlSwitch = "/url";
constexpr const char* kUrlMarker = "/url ";

bool IsSwitch(const std::string& argument)
{
    return argument == kDdeSwitch || argument == kUrlSwitch;
}

}

StartupCommandLine ParseStartupCommandLine(const std::vector<std::string>& arguments)
{
    StartupCommandLine commandLine;
    bool dde = false;
    std::optional<std::string> file;
    // Example: arguments /dde and map.x give the raw line /dde "map.x", file map.x and a Dde
    // command. map.x alone gives Open, and /url alone sets neither.
    for (const std::string& argument : arguments) {
        if (!commandLine.rawLine.empty())
            commandLine.rawLine += ' ';
        if (IsSwitch(argument)) {
            commandLine.rawLine += argument;
            dde = dde || argument == kDdeSwitch;
            continue;
        }
        commandLine.rawLine += '"' + argument + '"';
        // Only the first non-switch argument becomes the file; later ones are kept in the raw line
        // only.
        if (!file)
            file = argument;
    }
    // /dde wins over a file; with neither, the field keeps its default.
    if (dde)
        commandLine.shellCommand = StartupCommandLine::ShellCommand::Dde;
    else if (file)
        commandLine.shellCommand = StartupCommandLine::ShellCommand::Open;
    commandLine.file = file.value_or("");
    return commandLine;
}

std::optional<std::u16string> ShellOpenCommand(const StartupCommandLine& commandLine,
                                               const std::filesystem::path& workingFolder)
{
    // Only a /dde line with a file gives a command. The file is joined to the working folder,
    // which an absolute file replaces.
    if (commandLine.shellCommand != StartupCommandLine::ShellCommand::Dde || commandLine.file.empty())
        return std::nullopt;
    return OpenDocumentCommand(Utf8ToUtf16((workingFolder / commandLine.file).string()));
}

std::optional<std::string> FindUrlArgument(const std::string& rawLine)
{
    std::string::size_type marker = rawLine.find(kUrlMarker);
    if (marker == std::string::npos)
        return std::nullopt;
    // Example: in /url "abc" the marker ends at 5, the quote there is skipped to 6, and the last
    // quote at 9 ends the link, giving abc.
    std::string::size_type start = marker + std::char_traits<char>::length(kUrlMarker);
    if (start < rawLine.size() && rawLine[start] == '"')
        ++start;
    std::string::size_type end = rawLine.rfind('"');
    // A last quote at or before the link's start leaves no link, whether it
    // opens the link or stands before the switch.
    if (end == std::string::npos || end <= start)
        throw std::runtime_error((boost::format("Could not interpret command: %1%") % rawLine).str());
    return rawLine.substr(start, end - start);
}

FirstWindow ChooseFirstWindow(const StartupCommandLine& commandLine, bool hasLink)
{
    // A link decides the window before any shell command; New is what remains for a line with
    // neither.
    if (hasLink)
        return FirstWindow::Url;
    switch (commandLine.shellCommand) {
    case StartupCommandLine::ShellCommand::Dde:
        return FirstWindow::AtlasForDde;
    case StartupCommandLine::ShellCommand::Open:
        return FirstWindow::OpenFile;
    case StartupCommandLine::ShellCommand::New:
        break;
    }
    return FirstWindow::New;
}
