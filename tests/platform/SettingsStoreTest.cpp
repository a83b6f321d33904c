/*
 * Tests SettingsStore, the one shared store of section and key values that lives in an ini file
 * under XDG_CONFIG_HOME. The fixture points that variable at a temporary folder and calls
 * ResetProcessState before and after each test, so the registry key and anything earlier tests
 * left behind are cleared. The tests cover defaults, round trips of awkward text, a file changed
 * from outside, threads and forked processes writing together, writes that fail under a file-size
 * limit, and bytes that are not UTF-8. Forked children report through their exit status, which the
 * parent reads with waitpid.
 */
#include "platform/SettingsStore.h"

#include "support/ProcessState.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

// A child process running the body; its exit status is the body's result.
pid_t StartChildProcess(const std::function<int()>& body)
{
    // The child leaves with _exit, so it runs no atexit handlers and no test-framework teardown of
    // the parent's copy; a failed fork returns -1, which WaitForChildProcess turns into -1.
    pid_t child = ::fork();
    if (child == 0)
        ::_exit(body());
    return child;
}

// The child's exit status, -1 when it did not exit.
int WaitForChildProcess(pid_t child)
{
    int status = 0;
    // A failed fork, a failed wait or a child ended by a signal all give -1, which no body's
    // result uses.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

int RunInChildProcess(const std::function<int()>& body)
{
    return WaitForChildProcess(StartChildProcess(body));
}

class SettingsStoreTest : public testing::Test
{
protected:
    SettingsStoreTest()
    {
        environment.Set("XDG_CONFIG_HOME", folder.Path().string());
        ResetProcessState();
    }
    ~SettingsStoreTest() override { ResetProcessState(); }

    TemporaryFolder folder;
    ScopedEnvironment environment;
    // The reference is bound before the constructor body sets XDG_CONFIG_HOME, so the tests expect
    // the store to look up the folder when it is used, not when Instance is called.
    SettingsStore& store = SettingsStore::Instance();
};

TEST_F(SettingsStoreTest, MissingValuesGiveTheDefaults)
{
    EXPECT_EQ(store.GetProfileInt("Settings", "Multisample", 7), 7);
    EXPECT_EQ(store.GetProfileString("Settings", "Host", "none"), "none");
    // A missing key gives nothing here, while an empty stored value gives an empty string, as the
    // next test shows.
    EXPECT_FALSE(store.FindProfileString("Settings", "Host"));
}

TEST_F(SettingsStoreTest, ValuesSurviveInTheApplicationsFile)
{
    ASSERT_TRUE(store.WriteProfileInt("Settings", "Multisample", -4));
    // The text mixes blanks, ';', '=', quotes, '$' and a backslash; it must come back byte for
    // byte, with no quoting or expansion.
    ASSERT_TRUE(store.WriteProfileString("Recent File List", "File1", "/home/ü/a b;c=\"d\" $HOME\\x"));
    ASSERT_TRUE(store.WriteProfileString("Settings", "Empty", ""));

    EXPECT_EQ(store.GetFilePath(), folder.Path() / "Orvex" / "Corvane 2" / "settings.ini");
    EXPECT_EQ(store.GetProfileInt("Settings", "Multisample", 0), -4);
    EXPECT_EQ(store.GetProfileString("Recent File List", "File1"), "/home/ü/a b;c=\"d\" $HOME\\x");
    EXPECT_EQ(store.FindProfileString("Settings", "Empty"), std::string());
    // No temporary .new file may be left beside the settings file after the writes.
    EXPECT_FALSE(std::filesystem::exists(store.GetFilePath().string() + ".new"));
}

TEST_F(SettingsStoreTest, TheRegistryKeyNamesTheFileUntilTheTestsResetIt)
{
    SettingsStore::SetRegistryKey("Maker", "Tool");
    ASSERT_TRUE(store.WriteProfileInt("Settings", "Multisample", 4));
    EXPECT_EQ(store.GetFilePath(), folder.Path() / "Maker" / "Tool" / "settings.ini");
    // After the reset the default folder is used again, and the value written under the other
    // key's file is not found there, so the default 0 comes back.
    ResetProcessState();
    EXPECT_EQ(store.GetFilePath(), folder.Path() / "Orvex" / "Corvane 2" / "settings.ini");
    EXPECT_EQ(store.GetProfileInt("Settings", "Multisample", 0), 0);
}

TEST_F(SettingsStoreTest, ATextThatIsNotANumberReadsAsTheDefault)
{
    // A text that starts with digits but has more after them is not taken as a number.
    ASSERT_TRUE(store.WriteProfileString("Settings", "Multisample", "4x"));
    EXPECT_EQ(store.GetProfileInt("Settings", "Multisample", 9), 9);
}

TEST_F(SettingsStoreTest, AValueWrittenByAnotherProcessIsSeenAtOnce)
{
    // The file is written directly, as another process would write it, and the store must read it
    // without caching an older view.
    folder.Write("Orvex/Corvane 2/settings.ini", "[Settings]\nHost=http://localhost:8080\nToolMode=1\n");
    EXPECT_EQ(store.GetProfileString("Settings", "Host"), "http://localhost:8080");
    // The write must keep the values it found in the file, so ToolMode and Host are still there
    // afterwards.
    ASSERT_TRUE(store.WriteProfileInt("Settings", "CompassLocation", 2));
    EXPECT_EQ(store.GetProfileInt("Settings", "ToolMode", 0), 1);
    EXPECT_EQ(store.GetProfileString("Settings", "Host"), "http://localhost:8080");
}

TEST_F(SettingsStoreTest, ConcurrentWritersLoseNoValue)
{
    std::vector<std::thread> writers;
    // Four threads write ten keys each, Value(t*10+i) = i; for example thread 2 at step 3 writes
    // Value23 = 3, which the check below expects as 23 % 10 = 3.
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([this, t] {
            for (int i = 0; i < 10; ++i)
                store.WriteProfileInt("Settings", "Value" + std::to_string(t * 10 + i), i);
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    for (int k = 0; k < 40; ++k)
        EXPECT_EQ(store.GetProfileInt("Settings", "Value" + std::to_string(k), -1), k % 10);
}

TEST_F(SettingsStoreTest, AnUnwritableFolderFailsTheWrite)
{
    // A plain file takes the name of the first folder on the path, so the folders cannot be made,
    // the write fails and no value can be read back.
    folder.Write("Orvex", "a file where the company folder belongs");
    EXPECT_FALSE(store.WriteProfileInt("Settings", "Multisample", 4));
    EXPECT_EQ(store.GetProfileInt("Settings", "Multisample", 0), 0);
}

TEST_F(SettingsStoreTest, AWriteCutShortKeepsTheOldFileAndTellsTheUserOnce)
{
    const std::filesystem::path file = store.GetFilePath();
    const std::string before = "[Settings]\nToolMode=1\nHost=" + std::string(50000, 'h') + "\n";
    const std::string big(600000, 'v');
    ASSERT_TRUE(store.WriteProfileString("Settings", "Big", big));
    // The size of a complete file holding Big, used as the limit the new file just exceeds.
    const rlim_t fullSize = std::filesystem::file_size(file);

    // Far short of the new file, and short of its last byte only.
    for (rlim_t limit : {rlim_t(100000), fullSize - 1}) {
        folder.Write("Orvex/Corvane 2/settings.ini", before);
        const int status = RunInChildProcess([&] {
            // The limit's signal would end the process before the write fails.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit fileSize{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &fileSize);
            auto boxes = std::make_shared<ScriptedMessageBoxes>();
            SetMessageBoxes(boxes);
            // Both writes must fail, yet only one message box may be shown, naming the settings
            // file; results 1 and 2 tell the parent which check failed.
            const bool firstSaved = store.WriteProfileString("Settings", "Big", big);
            const bool secondSaved = store.WriteProfileString("Settings", "Other", big);
            if (firstSaved || secondSaved)
                return 1;
            if (boxes->shown.size() != 1 || boxes->shown[0].text.find(file.string()) == std::string::npos)
                return 2;
            return 0;
        });
        EXPECT_EQ(status, 0) << limit;
        // In the parent the old file must be unchanged after the child's failed writes, and no
        // .new file may remain.
        EXPECT_EQ(ReadWholeFile(file), before) << limit;
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".new")) << limit;
    }
}

TEST_F(SettingsStoreTest, AByteThatIsNotUtf8LosesNoValue)
{
    // The file holds bytes that are not valid UTF-8, in a value of one section and a value of
    // another.
    folder.Write("Orvex/Corvane 2/settings.ini",
                 "[Settings]\nHost=caf\xE9\nToolMode=1\n[Recent File List]\nFile1=/a\xFF\xFE b\n");
    EXPECT_EQ(store.GetProfileInt("Settings", "ToolMode", 0), 1);
    EXPECT_EQ(store.GetProfileString("Settings", "Host"), "caf\xE9");

    // Writes of other keys, and of a value with its own invalid bytes, must keep the existing
    // bytes as they were, in the file as well as in what is read back.
    ASSERT_TRUE(store.WriteProfileInt("Settings", "CompassLocation", 2));
    ASSERT_TRUE(store.WriteProfileString("Settings", "Broken", "\xC3("));
    EXPECT_EQ(store.GetProfileInt("Settings", "ToolMode", 0), 1);
    EXPECT_EQ(store.GetProfileInt("Settings", "CompassLocation", 0), 2);
    EXPECT_EQ(store.GetProfileString("Settings", "Broken"), "\xC3(");
    EXPECT_EQ(store.GetProfileString("Recent File List", "File1"), "/a\xFF\xFE b");
    const std::string text = ReadWholeFile(store.GetFilePath());
    EXPECT_NE(text.find("Host=caf\xE9\n"), std::string::npos) << text;
    EXPECT_NE(text.find("File1=/a\xFF\xFE b\n"), std::string::npos) << text;
}

TEST_F(SettingsStoreTest, TwoProcessesWritingAtOnceLoseNoValue)
{
    // Each forked child has its own copy of the store's memory, so only the way writes share the
    // file can keep both children's 40 keys.
    constexpr int kKeys = 40;
    auto writeKeys = [this](const std::string& prefix) {
        // The body runs in the child before StartChildProcess returns, while prefix and the loop
        // count are still in scope, so capturing them by reference is enough.
        return StartChildProcess([&] {
            for (int i = 0; i < kKeys; ++i) {
                if (!store.WriteProfileInt("Settings", prefix + std::to_string(i), i))
                    return 1;
            }
            return 0;
        });
    };
    const pid_t first = writeKeys("First");
    // The second child starts before the first is waited for, so the two write at the same time.
    const pid_t second = writeKeys("Second");
    EXPECT_EQ(WaitForChildProcess(first), 0);
    EXPECT_EQ(WaitForChildProcess(second), 0);
    for (const char* prefix : {"First", "Second"}) {
        for (int i = 0; i < kKeys; ++i)
            EXPECT_EQ(store.GetProfileInt("Settings", prefix + std::to_string(i), -1), i) << prefix << i;
    }
}

}

