/*
 * Tests ShellRegistration, which installs desktop entries for a document type and a link type, a
 * MIME package and default handlers for the user, by way of the xdg command-line tools. The
 * fixture moves HOME and the XDG data and config folders into a temporary home and removes the
 * desktop-session variables. RunShell runs a command with its error output merged and gives back
 * the exit status and text; results are checked with desktop-file-validate, xdg-mime and the MIME
 * database built for the user. Other cases check how Exec arguments are quoted, that an unchanged
 * registration rewrites nothing, and that failures come back as false.
 */
#include "platform/ShellRegistration.h"

#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ToolResult
{
    int status;
    std::string output;
};

ToolResult RunShell(const std::string& command)
{
    ToolResult result{-1, ""};
    // Error output is merged so that a tool's complaints can be printed with a failed check and
    // searched for the word "error".
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof(buffer), pipe))
        result.output += buffer;
    int status = ::pclose(pipe);
    // A command ended by a signal counts as -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string Quoted(const fs::path& path)
{
    // Single quotes keep blanks in the temporary paths together for the shell.
    return "'" + path.string() + "'";
}

// The user's folders in a temporary home, and the xdg tools in their generic
// mode whatever desktop runs the tests.
class ShellRegistrationTest : public ::testing::Test
{
protected:
    ShellRegistrationTest()
    {
        environment.Set("HOME", home.Path().string());
        environment.Set("XDG_DATA_HOME", (home / "data").string());
        environment.Set("XDG_CONFIG_HOME", (home / "config").string());
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "KDE_SESSION_VERSION",
                                 "GNOME_DESKTOP_SESSION_ID", "XDG_DATA_DIRS"})
            environment.Unset(name);
    }

    std::string DefaultFor(const char* type)
    {
        std::string answer = RunShell(std::string("xdg-mime query default ") + type).output;
        // Trailing newlines are stripped so the answer compares equal to a bare entry name.
        while (!answer.empty() && answer.back() == '\n')
            answer.pop_back();
        return answer;
    }

    fs::path Entry(const char* name) { return home / "data" / "applications" / name; }

    TemporaryFolder home;
    ScopedEnvironment environment;
};

TEST_F(ShellRegistrationTest, InstallsValidEntriesAndTheFileTypeForTheUser)
{
    // The path holds a blank, '$', backticks, double quotes, '%' and a backslash, which all need
    // escaping in an Exec line.
    fs::path program = "/opt/Corvane 2 $HOME/bin `x` \"q\" 100%/back\\slash/corvane2";
    EXPECT_TRUE(ShellRegistration::Register(program));

    for (const char* name : {ShellRegistration::kDocumentEntry, ShellRegistration::kLinkEntry}) {
        ToolResult validation = RunShell("desktop-file-validate " + Quoted(Entry(name)));
        EXPECT_EQ(validation.status, 0) << name << ": " << validation.output;
        EXPECT_EQ(validation.output.find("error"), std::string::npos) << validation.output;
    }
    // In the file the path is double quoted, '$', '`', '"' and '\' get a backslash, every
    // backslash is then doubled again by the entry file's string escaping, and '%' is doubled; so
    // $HOME appears as \\$HOME and the one backslash before "slash" as four.
    std::string quoted = R"("/opt/Corvane 2 \\$HOME/bin \\`x\\` \\"q\\" 100%%/back\\\\slash/corvane2")";
    // The document entry passes a file with /dde %f, the link entry a URL with /url %u.
    EXPECT_NE(ReadWholeFile(Entry(ShellRegistration::kDocumentEntry)).find("\nExec=" + quoted + " /dde %f\n"),
              std::string::npos);
    EXPECT_NE(ReadWholeFile(Entry(ShellRegistration::kLinkEntry)).find("\nExec=" + quoted + " /url %u\n"),
              std::string::npos);
    EXPECT_EQ(DefaultFor(ShellRegistration::kDocumentType), ShellRegistration::kDocumentEntry);
    EXPECT_EQ(DefaultFor(ShellRegistration::kLinkType), ShellRegistration::kLinkEntry);
    // The MIME database that update-mime-database built for the user; a
    // document is a zip archive, and its name decides its type.
    EXPECT_NE(ReadWholeFile(home / "data" / "mime" / "globs2").find("80:application/x-corvane2-document:*.xpz"),
              std::string::npos);
    // The zip tool must be on the path, since the archive is made with it in the temporary home.
    ASSERT_EQ(RunShell("cd " + Quoted(home.Path()) + " && echo x >a.txt && zip -q data.xpz a.txt").status, 0);
    EXPECT_EQ(RunShell("xdg-mime query filetype " + Quoted(home / "data.xpz")).output,
              std::string(ShellRegistration::kDocumentType) + "\n");
}

TEST_F(ShellRegistrationTest, APathIsQuotedOnlyWhenItNeedsToBe)
{
    // Paths made only of plain characters pass as they are; a blank, ';', '%' or a single quote
    // puts the path in double quotes, with '%' doubled.
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/local/bin/corvane2", "/usr/local/bin/corvane2"},
        {"/home/ana/build-2.0/app/corvane_2+x", "/home/ana/build-2.0/app/corvane_2+x"},
        {"/home/zo\xc3\xab/corvane2", "/home/zo\xc3\xab/corvane2"},
        {"/opt/Corvane 2/corvane2", "\"/opt/Corvane 2/corvane2\""},
        {"/opt/a;b/corvane2", "\"/opt/a;b/corvane2\""},
        {"/opt/100%/corvane2", "\"/opt/100%%/corvane2\""},
        {"/opt/it's/corvane2", "\"/opt/it's/corvane2\""},
    };
    for (const auto& [path, argument] : cases)
        EXPECT_EQ(ShellRegistration::QuoteExecArgument(path), argument) << path;
}

TEST_F(ShellRegistrationTest, ALaterStartRewritesOnlyWhatChangedAndTakesTheTypesBack)
{
    fs::path program = "/usr/local/bin/corvane2";
    ASSERT_TRUE(ShellRegistration::Register(program));
    // The two entries and the MIME package, whose modification times must not change on a second
    // registration with the same path.
    fs::path files[] = {Entry(ShellRegistration::kDocumentEntry), Entry(ShellRegistration::kLinkEntry),
                        home / "data" / "mime" / "packages" / ShellRegistration::kMimePackage};
    std::vector<fs::file_time_type> written;
    for (const fs::path& file : files)
        written.push_back(fs::last_write_time(file));

    EXPECT_TRUE(ShellRegistration::Register(program));
    for (std::size_t index = 0; index < written.size(); ++index)
        EXPECT_EQ(fs::last_write_time(files[index]), written[index]) << files[index];

    // Another program took the document type, and the program moved.
    ASSERT_EQ(RunShell(std::string("xdg-mime default other.desktop ") + ShellRegistration::kDocumentType).status, 0);
    EXPECT_TRUE(ShellRegistration::Register("/opt/corvane2"));
    EXPECT_EQ(DefaultFor(ShellRegistration::kDocumentType), ShellRegistration::kDocumentEntry);
    EXPECT_NE(ReadWholeFile(files[0]).find("Exec=/opt/corvane2 /dde %f"), std::string::npos);
}

TEST_F(ShellRegistrationTest, FailuresAreReportedButNeverThrown)
{
    // A relative path and a path with a line break are refused, and so is a run with PATH pointing
    // at a folder where no xdg tool can be found; each returns false and no exception leaves
    // Register.
    EXPECT_FALSE(ShellRegistration::Register("relative/corvane2"));
    EXPECT_FALSE(ShellRegistration::Register("/opt/line\nbreak/corvane2"));
    environment.Set("PATH", (home / "no-tools").string());
    EXPECT_FALSE(ShellRegistration::Register("/opt/corvane2"));
}

}
