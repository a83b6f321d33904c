/*
 * Checks StartProgram, which launches a program with a list of arguments and gives its process id,
 * or nothing when the program cannot start. Each test runs /bin/sh scripts that report through a
 * file or their exit status, and waits for the child with waitpid. The cases check that arguments,
 * an environment variable and the working folder reach the child, that an open pipe, a blocked
 * SIGTERM and an ignored SIGHUP do not, and that a missing path or a text file gives no process.
 */
#include "platform/ProgramRestart.h"

#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The exit status of the child, once it has ended.
int WaitForExit(pid_t child)
{
    int status = 0;
    // A child ended by a signal, or a failed wait, gives -1, so it can never pass as a clean exit
    // status of 0.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ProgramRestartTest, StartedProgramGetsItsArgumentsEnvironmentAndWorkingFolder)
{
    TemporaryFolder folder;
    ScopedWorkingDirectory working(folder.Path().string());
    ScopedEnvironment environment;
    environment.Set("CORVANE_RESTART_CHECK", "passed on");
    // With -c, "sh" becomes $0 and the next argument $1, so an argument with blanks must arrive as
    // one word and not be split.
    std::optional<pid_t> child =
        StartProgram("/bin/sh", {"-c", "printf '%s|%s|%s' \"$1\" \"$CORVANE_RESTART_CHECK\" \"$PWD\" > out.txt",
                                 "sh", "one argument with blanks"});
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(WaitForExit(*child), 0);
    // The expected $PWD is the folder's canonical path, with any symlink in the temporary path
    // resolved.
    EXPECT_EQ(ReadFile(folder.Path() / "out.txt"),
              "one argument with blanks|passed on|" + std::filesystem::canonical(folder.Path()).string());
}

TEST(ProgramRestartTest, StartedProgramInheritsNoOpenFileAndNoBlockedOrIgnoredSignal)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    sigset_t blocked;
    sigset_t previous;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    // Both the pipe's ends stay open and SIGTERM stays blocked in this thread while the program
    // starts, so the child would carry them unless StartProgram clears them.
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &previous), 0);
    auto previousHandler = std::signal(SIGHUP, SIG_IGN);

    // The shell checks that the pipe is closed, and that SIGTERM (bit 14 of
    // the status line's mask) is not blocked and SIGHUP (bit 0) not ignored.
    std::string script = "[ ! -e /proc/self/fd/" + std::to_string(ends[1]) + " ] && "
                         "blocked=$(sed -n 's/^SigBlk:[[:space:]]*//p' /proc/self/status) && "
                         "ignored=$(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/self/status) && "
                         "[ $((0x$blocked & 0x4000)) -eq 0 ] && [ $((0x$ignored & 0x1)) -eq 0 ]";
    std::optional<pid_t> child = StartProgram("/bin/sh", {"-c", script});

    // The handler and mask are restored before any ASSERT, so a failed check cannot leave the test
    // process with SIGHUP ignored or SIGTERM blocked.
    std::signal(SIGHUP, previousHandler);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    close(ends[0]);
    close(ends[1]);
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(WaitForExit(*child), 0);
}

TEST(ProgramRestartTest, ProgramThatCannotStartGivesNothing)
{
    TemporaryFolder folder;
    EXPECT_FALSE(StartProgram(folder.Path() / "missing", {}).has_value());
    // A file that is no program.
    std::ofstream(folder.Path() / "text") << "not a program\n";
    // A file without a program's format must also give no process.
    EXPECT_FALSE(StartProgram(folder.Path() / "text", {}).has_value());
}

}
