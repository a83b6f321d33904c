/*
 * Registers the program with the user's desktop. It generates a MIME package and two desktop
 * entries as text, installs only those whose installed copy differs, and makes the document type
 * and the link scheme open those entries. Changed files are staged in a private temporary folder
 * and handed to xdg-mime or xdg-desktop-menu, which RunTool starts without a shell.
 * QuoteExecArgument validates and escapes the program path once, and both entries use the result.
 */
#include "platform/ShellRegistration.h"

#include "platform/SystemFolders.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

extern char** environ;

namespace ShellRegistration {

namespace {

// Runs a tool without a shell, its output discarded or kept; the exit status
// tells success.
bool RunTool(std::vector<std::string> arguments, std::string* output = nullptr)
{
    // argv points into the by-value copy `arguments`, which stays alive until the child has been
    // spawned.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int pipeEnds[2] = {-1, -1};
    // The pipe is close-on-exec, so the child keeps only the copy duplicated onto its stdout,
    // because that copy does not carry the flag.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (output)
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    // The write end was closed just above, so the read sees end of file once every holder of it,
    // the child included, has closed it. Reads interrupted by a signal are retried.
    if (spawned == 0 && output) {
        std::array<char, 4096> buffer;
        ssize_t count = 0;
        while ((count = ::read(pipeEnds[0], buffer.data(), buffer.size())) > 0 ||
               (count < 0 && errno == EINTR))
            if (count > 0)
                output->append(buffer.data(), static_cast<std::size_t>(count));
    }
    ::close(pipeEnds[0]);
    if (spawned != 0)
        return false;
    int status = 0;
    // Reaps the child, retrying on EINTR. A tool killed by a signal or exiting nonzero counts as a
    // failure.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file that cannot be opened, such as one not installed yet, counts as differing.
bool HasContent(const std::filesystem::path& file, const std::string& content)
{
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream read;
    read << stream.rdbuf();
    return stream && read.str() == content;
}

bool WriteFile(const std::filesystem::path& file, const std::string& content)
{
    // close flushes the stream, so checking fail afterwards also catches an error that only shows
    // on the final write.
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << content;
    stream.close();
    return !stream.fail();
}

bool IsValidUtf8(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();) {
        auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte sets how many continuation bytes follow. 0xC3 gives one, so "é" as C3 A9
        // passes. 0xC0, 0xC1, stray continuation bytes, 0xF8 and above, and any sequence running
        // past the end are refused.
        int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || (extra == 1 && lead < 0xC2) || (extra > 0 && at + extra >= text.size()))
            return false;
        for (int index = 1; index <= extra; ++index)
            if ((static_cast<unsigned char>(text[at + index]) & 0xC0) != 0x80)
                return false;
        at += extra + 1;
    }
    return true;
}

// A character that a desktop entry's Exec line takes as it stands, and that
// no shell splits or expands.
bool IsPlainPathCharacter(char character)
{
    const auto byte = static_cast<unsigned char>(character);
    // Bytes from 0x80 up pass as they stand, because QuoteExecArgument has already checked that
    // they form UTF-8.
    return byte >= 0x80 || std::isalnum(byte) || std::strchr("/._+,:@-", character) != nullptr;
}

// A fresh folder of our own for the files the tools copy; removed after.
class StagingFolder
{
public:
    StagingFolder()
    {
        // mkdtemp replaces the six X's with a unique name and creates the folder with owner-only
        // access. On failure path stays empty, which callers test.
        std::string pattern = (std::filesystem::temp_directory_path() / "corvane2-shell-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path = pattern;
    }
    ~StagingFolder()
    {
        std::error_code error;
        if (!path.empty())
            std::filesystem::remove_all(path, error);
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    std::filesystem::path path;
};

struct InstalledFile
{
    std::filesystem::path installed;
    const char* name;
    std::string content;
};

// Installs, with one tool command each, the files whose installed copies
// are missing or differ; the tool's update of the desktop's caches runs
// once, with the last of them.
bool InstallChanged(const std::vector<InstalledFile>& files, const std::vector<std::string>& install)
{
    std::vector<const InstalledFile*> changed;
    for (const InstalledFile& file : files)
        if (!HasContent(file.installed, file.content))
            changed.push_back(&file);
    if (changed.empty())
        return true;
    StagingFolder staging;
    if (staging.path.empty())
        return false;
    bool installed = true;
    for (const InstalledFile* file : changed) {
        std::vector<std::string> arguments = install;
        // With two changed files, the first gets --noupdate and only the second triggers the cache
        // update.
        if (file != changed.back())
            arguments.push_back("--noupdate");
        arguments.push_back((staging.path / file->name).string());
        // A failed write skips that file's tool run, and one failure does not stop the remaining
        // files from being tried.
        installed &= WriteFile(staging.path / file->name, file->content) && RunTool(std::move(arguments));
    }
    return installed;
}

std::string DesktopEntry(const char* name, const std::string& command, const char* type, const char* moreLines)
{
    // moreLines must end in its own newline, because Terminal follows it directly.
    return std::string("[Desktop Entry]\nType=Application\nName=") + name + "\nExec=" + command + "\nMimeType=" + type +
           ";\n" + moreLines + "Terminal=false\n";
}

bool MakeDefault(const char* entry, const char* type)
{
    std::string current;
    RunTool({"xdg-mime", "query", "default", type}, &current);
    // The query's trailing newline and spaces are trimmed before comparing. When the query fails,
    // the text stays empty or partial and the default is set anyway.
    while (!current.empty() && (current.back() == '\n' || current.back() == ' '))
        current.pop_back();
    if (current == entry)
        return true;
    return RunTool({"xdg-mime", "default", entry, type});
}

}

std::optional<std::string> QuoteExecArgument(const std::filesystem::path& program)
{
    const std::string& path = program.native();
    if (path.empty() || path[0] != '/' || !IsValidUtf8(path))
        return std::nullopt;
    // The generic xdg-open reads the program as the line's first word and
    // knows no quoting: a path that needs none goes unquoted.
    if (std::all_of(path.begin(), path.end(), IsPlainPathCharacter))
        return path;
    std::string quoted = "\"";
    for (char character : path) {
        switch (character) {
        // Escaped once for the Exec line's quoting, and that backslash again
        // as a desktop entry's string value.
        case '"':
        case '`':
        case '$':
            // /a$b is written as "/a\\$b". The string-value unescaping turns that into "/a\$b",
            // and the Exec line's quoting turns that into /a$b.
            quoted += "\\\\";
            quoted += character;
            break;
        case '\\':
            // A backslash needs both levels doubled, so one backslash becomes four in the file.
            quoted += "\\\\\\\\";
            break;
        case '%':
            // A literal percent sign is written as %% so that it is not read as a field code such
            // as %f.
            quoted += "%%";
            break;
        case '\n':
        case '\r':
        case '\t':
            // A path with a newline, carriage return or tab gets no entry at all, even after
            // quoting has begun.
            return std::nullopt;
        default:
            quoted += character;
        }
    }
    return quoted + "\"";
}

std::string DocumentEntry(const std::string& quotedProgram)
{
    return DesktopEntry("Corvane 2", quotedProgram + " /dde %f", kDocumentType, "Categories=Science;Biology;\n");
}

std::string LinkEntry(const std::string& quotedProgram)
{
    // %u passes one link. NoDisplay keeps this entry out of application menus.
    return DesktopEntry("URL:Corvane 2", quotedProgram + " /url %u", kLinkType, "NoDisplay=true\n");
}

std::string MimePackage()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" + std::string(kDocumentType) + "\">\n"
           "    <comment>Corvane2.Document</comment>\n"
           // A document is a zip archive; its name, weighed above the
           // archive's contents, makes it a document.
           "    <sub-class-of type=\"application/zip\"/>\n"
           "    <glob pattern=\"*.xpz\" weight=\"80\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

bool Register(const std::filesystem::path& program)
{
    std::optional<std::string> quoted = QuoteExecArgument(program);
    std::optional<std::filesystem::path> data = LocalApplicationDataFolder();
    if (!quoted || !data)
        return false;
    std::filesystem::path applications = *data / "applications";
    bool registered = InstallChanged({{*data / "mime" / "packages" / kMimePackage, kMimePackage, MimePackage()}},
                                     {"xdg-mime", "install", "--mode", "user"});
    registered &= InstallChanged({{applications / kDocumentEntry, kDocumentEntry, DocumentEntry(*quoted)},
                                  {applications / kLinkEntry, kLinkEntry, LinkEntry(*quoted)}},
                                 {"xdg-desktop-menu", "install", "--mode", "user"});
    // Each step runs even after an earlier one failed; &= only records the failure in the result.
    registered &= MakeDefault(kDocumentEntry, kDocumentType);
    registered &= MakeDefault(kLinkEntry, kLinkType);
    return registered;
}

}
