#include "platform/SettingsStore.h"

#include "support/ProcessState.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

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
    SettingsStore& store = SettingsStore::Instance();
};

TEST_F(SettingsStoreTest, MissingValuesGiveTheDefaults)
{
    EXPECT_EQ(store.GetProfileInt("Settings", "Multisample", 7), 7);
    EXPECT_EQ(store.GetProfileString("Settings", "Host", "none"), "none");
    EXPECT_FALSE(store.FindProfileString("Settings", "Host"));
}

TEST_F(SettingsStoreTest, ValuesSurviveInTheApplicationsFile)
{
    ASSERT_TRUE(store.WriteProfileInt("Settings", "Multisample", -4));
    ASSERT_TRUE(store.WriteProfileString("Recent File List", "File1", "/home/ü/a b;c=\"d\" $HOME\\x"));
    ASSERT_TRUE(store.WriteProfileString("Settings", "Empty", ""));

    EXPECT_EQ(store.GetFilePath(), folder.Path() / "Orvex" / "Corvane 2" / "settings.ini");
    EXPECT_EQ(store.GetProfileInt("Settings", "Multisample", 0), -4);
    EXPECT_EQ(store.GetProfileString("Recent File List", "File1"), "/home/ü/a b;c=\"d\" $HOME\\x");
    EXPECT_EQ(store.FindProfileString("Settings", "Empty"), std::string());
    EXPECT_FALSE(std::filesystem::exists(store.GetFilePath().string() + ".new"));
}

TEST_F(SettingsStoreTest, TheRegistryKeyNamesTheFileUntilTheTestsResetIt)
{
    SettingsStore::SetRegistryKey("Maker", "Tool");
    ASSERT_TRUE(store.WriteProfileInt("Settings", "Multisample", 4));
    EXPECT_EQ(store.GetFilePath(), folder.Path() / "Maker" / "Tool" / "settings.ini");
    ResetProcessState();
    EXPECT_EQ(store.GetFilePath(), folder.Path() / "Orvex" / "Corvane 2" / "settings.ini");
    EXPECT_EQ(store.GetProfileInt("Settings", "Multisample", 0), 0);
}

TEST_F(SettingsStoreTest, ATextThatIsNotANumberReadsAsTheDefault)
{
    ASSERT_TRUE(store.WriteProfileString("Settings", "Multisample", "4x"));
    EXPECT_EQ(store.GetProfileInt("Settings", "Multisample", 9), 9);
}

TEST_F(SettingsStoreTest, AValueWrittenByAnotherProcessIsSeenAtOnce)
{
    folder.Write("Orvex/Corvane 2/settings.ini", "[Settings]\nHost=http://localhost:8080\nToolMode=1\n");
    EXPECT_EQ(store.GetProfileString("Settings", "Host"), "http://localhost:8080");
    ASSERT_TRUE(store.WriteProfileInt("Settings", "CompassLocation", 2));
    EXPECT_EQ(store.GetProfileInt("Settings", "ToolMode", 0), 1);
    EXPECT_EQ(store.GetProfileString("Settings", "Host"), "http://localhost:8080");
}

TEST_F(SettingsStoreTest, ConcurrentWritersLoseNoValue)
{
    std::vector<std::thread> writers;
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
    folder.Write("Orvex", "a file where the company folder belongs");
    EXPECT_FALSE(store.WriteProfileInt("Settings", "Multisample", 4));
    EXPECT_EQ(store.GetProfileInt("Settings", "Multisample", 0), 0);
}

}
