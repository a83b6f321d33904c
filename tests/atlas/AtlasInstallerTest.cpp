/*
 * Exercises AtlasInstaller end to end against a loopback HTTP server. StartDownload fetches a
 * package into Download/<name> <version>.zip and reports to a listener; a later Install unpacks it
 * through a Download/<name> staging folder into Atlases/<name> and moves the atlas it replaces to
 * PreviousAtlasVersions. The fixture gives each test its own atlases root in a temporary working
 * directory, its own configuration home and a server that serves package files and an atlas list.
 * Tests cover replacement, failures before and after unpacking, cancellation in both phases, a
 * package entry that escapes its folder, unusable atlas names and the listed install run on a
 * worker thread.
 */
#include "atlas/AtlasInstaller.h"

#include "AtlasPackages.h"
#include "RecordingProgress.h"
#include "atlas/Atlas.h"
#include "atlas/AtlasInstallerListener.h"
#include "atlas/AtlasSet.h"
#include "atlas/AtlasesAvailableQuery.h"
#include "atlas/AtlasesAvailableQueryListener.h"
#include "core/NetworkTestFixture.h"
#include "core/UserCancelledOperationException.h"
#include "platform/SettingsStore.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Long enough for a sanitizer build on a busy machine.
constexpr auto kPatience = 30s;

// How an installer's downloads ended, one word each: "downloaded" or
// "failed: <message>".
class RecordingInstallerListener : public AtlasInstallerListener
{
public:
    void AtlasDownloaded(AtlasInstaller*) override { events.push_back("downloaded"); }
    void AtlasDownloadFailed(AtlasInstaller*, const std::string& message) override
    {
        events.push_back("failed: " + message);
    }
    // Kept in call order; tests compare the whole list, so one download must give exactly one
    // entry.
    std::vector<std::string> events;
};

// An atlases root of its own in the working directory, packages served from
// the loopback server under /packages/<file>, and installed atlases copied
// from the demo atlas (id 9001, version 3) that demo_v3.zip holds.
class AtlasInstallerTest : public NetworkTest
{
protected:
    // The configuration home is set before the base setup and before the settings write, so both
    // already see the temporary folder.
    void SetUp() override
    {
        fs::create_directories(Root() / "Atlases");
        environment.Set("XDG_CONFIG_HOME", (folder / "config").string());
        NetworkTest::SetUp();
        // Serves package files by name; a missing file gets a 404, which the failed-download test
        // expects in its listener message.
        server.Handlers().Get(R"(/packages/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
            std::string name = request.matches[1];
            // held.zip never completes: after 20000 bytes the provider waits in server.Hold, which
            // the cancel test releases with ReleaseAll, and returning false then ends the
            // response.
            if (name == "held.zip") {
                // Some bytes, then nothing until the test lets go.
                response.set_chunked_content_provider("application/zip", [this](std::size_t, httplib::DataSink& sink) {
                    std::string start(20000, 'z');
                    sink.write(start.data(), start.size());
                    server.Hold("rest");
                    return false;
                });
                return;
            }
            fs::path file = PackageFile(name);
            if (!fs::exists(file)) {
                response.status = 404;
                return;
            }
            response.set_content(ReadWholeFile(file), "application/zip");
        });
        // Answers the list query with whatever the test has put in list.
        server.Handlers().Get("/Corvane2/atlases.xml", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(list, "text/xml");
        });
        server.Start();
        // Points the application's host setting at the server, so the list query goes there.
        SettingsStore::Instance().WriteProfileString("Settings", "Host", server.Url(""));
    }

    // "archives/<file>" for the small archives, else a demo package.
    static fs::path PackageFile(const std::string& name)
    {
        const std::string archives = "archives/";
        // Names under archives/ come from the archive fixtures with the prefix removed; all other
        // names come from the package fixtures.
        if (name.compare(0, archives.size(), archives) == 0)
            return AtlasPackageFixtures("archives") / name.substr(archives.size());
        return Packages() / name;
    }

    static fs::path Packages() { return AtlasPackageFixtures("packages"); }
    fs::path Root() const { return folder / "Atlases"; }
    fs::path Download() const { return Root() / "Download"; }
    fs::path Installed() const { return Root() / "Atlases"; }

    AvailableAtlas Offer(const std::string& package, int version, const std::string& name = "Demo Brain")
    {
        AvailableAtlas atlas;
        atlas.name = name;
        atlas.url = server.Url("/packages/" + package);
        atlas.id = 9001;
        atlas.version = version;
        std::error_code missing;
        // A missing package does not throw here; std::filesystem reports the failure through the
        // error code, and the size comes from its error return value.
        atlas.size = static_cast<int>(fs::file_size(PackageFile(package), missing));
        return atlas;
    }

    void InstallDemoAs(const std::string& folderName)
    {
        // Copies the version 3 demo atlas into Atlases under the given folder name, where it
        // stands as the installed atlas a download replaces.
        fs::copy(Packages() / "source" / "Atlases" / "Demo Brain", Installed() / folderName, fs::copy_options::recursive);
    }

    // Starts the download and pumps until the listener heard its end.
    void Download(AtlasInstaller& installer)
    {
        installer.StartDownload();
        EXPECT_TRUE(PumpUntil([&] { return !listener.events.empty(); }, kPatience));
        // Also waits for the network worker count to reach zero, so no download thread is still
        // running when the test moves on.
        EXPECT_TRUE(PumpUntil([] { return NetworkQueue::Instance()->GetWorkerCount() == 0; }, kPatience));
    }

    static std::string InfoOf(const fs::path& atlas) { return ReadWholeFile(atlas / "Info.xml"); }
    static bool HasVersion(const fs::path& atlas, int version)
    {
        // A plain text search for version="N" in Info.xml.
        return InfoOf(atlas).find("version=\"" + std::to_string(version) + "\"") != std::string::npos;
    }

    // folder is declared first, so it exists before the working directory moves into it and is
    // removed only after the working directory has been restored.
    TemporaryFolder folder;
    ScopedWorkingDirectory workingDirectory{folder.Path().string()};
    ScopedEnvironment environment;
    RecordingInstallerListener listener;
    std::string list;
    // Records each progress value reported; tests set beforeCancelCheck to act at a cancellation
    // check.
    std::shared_ptr<RecordingProgress> progress = std::make_shared<RecordingProgress>();
};

TEST_F(AtlasInstallerTest, DownloadsNameAndVersionZipAndInstallsIntoAtlases)
{
    // An archive left by an earlier try is replaced.
    fs::create_directories(Download());
    std::ofstream(Download() / "Demo Brain 3.zip") << "an earlier, failed download";
    AtlasInstaller installer(Offer("demo_v3.zip", 3), &listener, progress);
    Download(installer);

    ASSERT_EQ(listener.events, std::vector<std::string>{"downloaded"});
    EXPECT_EQ(ReadWholeFile(Download() / "Demo Brain 3.zip"), ReadWholeFile(Packages() / "demo_v3.zip"));
    ASSERT_FALSE(progress->reports.empty());
    // Downloading ends at 50 and arrives in many reports rather than one.
    EXPECT_FLOAT_EQ(progress->reports.back(), 50.0f);
    EXPECT_GT(progress->reports.size(), 10u) << "reported chunk by chunk";

    installer.Install();
    fs::path atlas = Installed() / "Demo Brain";
    EXPECT_EQ(InfoOf(atlas), InfoOf(Packages() / "source" / "Atlases" / "Demo Brain"));
    EXPECT_TRUE(fs::exists(atlas / "Local" / "Annotation_Grid_Reference"));
    // After a successful install neither the staging folder nor the archive remains, and since
    // nothing was installed before, no previous version is kept.
    EXPECT_FALSE(fs::exists(Download() / "Demo Brain"));
    EXPECT_FALSE(fs::exists(Download() / "Demo Brain 3.zip"));
    EXPECT_FALSE(fs::exists(Root() / "PreviousAtlasVersions" / "Demo Brain"));
    // Scan finds the new atlas on disk with the offered version.
    AtlasSet::Instance()->Scan();
    ASSERT_NE(AtlasSet::FindAtlas(9001), nullptr);
    EXPECT_EQ(AtlasSet::FindAtlas(9001)->GetVersion(), 3);
}

TEST_F(AtlasInstallerTest, ReplacedAtlasMovesToPreviousVersionsUnderItsName)
{
    InstallDemoAs("Old");
    fs::path previous = Root() / "PreviousAtlasVersions" / "Demo Brain";
    fs::create_directories(previous);
    // Leftover content at the previous-version location, which the replacement must clear.
    std::ofstream(previous / "from an earlier replacement") << "x";

    AtlasInstaller installer(Offer("demo_v5.zip", 5), &listener, nullptr);
    Download(installer);
    installer.Install();

    EXPECT_TRUE(HasVersion(Installed() / "Demo Brain", 5));
    EXPECT_FALSE(fs::exists(Installed() / "Old"));
    // The old atlas, found in the folder Old, lands under its atlas name Demo Brain, and the
    // leftover file is gone.
    EXPECT_TRUE(HasVersion(previous, 3));
    EXPECT_FALSE(fs::exists(previous / "from an earlier replacement"));
}

TEST_F(AtlasInstallerTest, AReplacedAtlasWhoseNameIsNoFolderNameKeepsItsFolderName)
{
    InstallDemoAs("Old");
    std::string info = InfoOf(Installed() / "Old");
    // 17 is the length of name="Demo Brain", so the installed atlas now claims a name with parent
    // references.
    std::ofstream(Installed() / "Old" / "Info.xml") << info.replace(info.find("name=\"Demo Brain\""), 17,
                                                                     "name=\"../../Escaped\"");
    AtlasInstaller installer(Offer("demo_v5.zip", 5), &listener, nullptr);
    Download(installer);
    installer.Install();
    // That name is not used as a folder: the old atlas moves under its folder name Old, and
    // nothing appears outside the root.
    EXPECT_TRUE(HasVersion(Root() / "PreviousAtlasVersions" / "Old", 3));
    EXPECT_FALSE(fs::exists(folder / "Escaped"));
    EXPECT_TRUE(HasVersion(Installed() / "Demo Brain", 5));
}

TEST_F(AtlasInstallerTest, FailuresAfterUnpackingKeepTheInstalledAtlasAndThePackage)
{
    InstallDemoAs("Old");
    {
        // The new atlas cannot be prepared.
        AtlasInstaller installer(Offer("unpreparable.zip", 4), &listener, nullptr);
        Download(installer);
        // Preparation fails after unpacking, and the downloaded archive stays in place.
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { installer.Install(); }),
                  "Could not prepare the atlas files of Demo Brain.");
        EXPECT_TRUE(fs::exists(Download() / "Demo Brain 4.zip"));
    }
    {
        // Something that is no atlas stands where the new atlas should go.
        fs::create_directories(Installed() / "Demo Brain");
        std::ofstream(Installed() / "Demo Brain" / "in the way") << "x";
        listener.events.clear();
        AtlasInstaller installer(Offer("demo_v5.zip", 5), &listener, nullptr);
        Download(installer);
        // Moving the new atlas in fails on the occupied folder, and a filesystem_error reaches the
        // caller.
        EXPECT_THROW(installer.Install(), fs::filesystem_error);
        EXPECT_TRUE(fs::exists(Download() / "Demo Brain 5.zip"));
        EXPECT_TRUE(fs::exists(Installed() / "Demo Brain" / "in the way"));
    }
    // In both cases the previously installed atlas is back under its own folder, no
    // previous-version copy is left and the staging folder is gone.
    EXPECT_TRUE(HasVersion(Installed() / "Old", 3)) << "moved back";
    EXPECT_FALSE(fs::exists(Root() / "PreviousAtlasVersions" / "Demo Brain"));
    EXPECT_FALSE(fs::exists(Download() / "Demo Brain"));
}

TEST_F(AtlasInstallerTest, CancelWhileUnpackingRemovesTheStagingFolder)
{
    AtlasInstaller installer(Offer("demo_v3.zip", 3), &listener, progress);
    Download(installer);
    bool unpackingIntoStaging = false;
    // Runs at a cancellation check during unpacking: it records whether the staging folder already
    // holds Info.xml, then asks to cancel.
    progress->beforeCancelCheck = [&] {
        unpackingIntoStaging = fs::exists(Download() / "Demo Brain" / "Info.xml");
        progress->Cancel();
    };
    EXPECT_THROW(installer.Install(), UserCancelledOperationException);
    EXPECT_TRUE(unpackingIntoStaging);
    // Cancelling removes the staging folder but keeps the downloaded archive, and nothing is
    // installed.
    EXPECT_FALSE(fs::exists(Download() / "Demo Brain"));
    EXPECT_TRUE(fs::exists(Download() / "Demo Brain 3.zip"));
    EXPECT_FALSE(fs::exists(Installed() / "Demo Brain"));
}

TEST_F(AtlasInstallerTest, HostilePackageWritesNothingAndLeavesNoStaging)
{
    AtlasInstaller installer(Offer("archives/parent.zip", 1), &listener, nullptr);
    Download(installer);
    // The entry ../x is refused before anything is written, inside or outside the staging folder.
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { installer.Install(); }), "Invalid file name in atlas package: ../x");
    EXPECT_FALSE(fs::exists(Download() / "Demo Brain"));
    EXPECT_FALSE(fs::exists(Download() / "x"));
}

TEST_F(AtlasInstallerTest, FailedDownloadsLeaveNoArchive)
{
    {
        AtlasInstaller installer(Offer("missing.zip", 3), &listener, nullptr);
        Download(installer);
        EXPECT_EQ(listener.events,
                  std::vector<std::string>{"failed: Could not complete request. Server returned error 404"});
    }
    // The disk fills in the middle of the download, or when the last
    // buffered bytes go out: a package this small is written only then.
    struct Case
    {
        const char* package;
        std::uintmax_t room;
    };
    // Both packages are offered as version 3, so both use the archive name checked at the end.
    for (const Case& c : {Case{"demo_v3.zip", 100000}, Case{"archives/parent.zip", 100}}) {
        listener.events.clear();
        AtlasInstaller installer(Offer(c.package, 3), &listener, nullptr);
        // Limits how large a file the process may write, for this scope only.
        ScopedFileSizeLimit limit(c.room);
        Download(installer);
        EXPECT_EQ(listener.events, std::vector<std::string>{"failed: Failed to write downloaded atlas to disk."})
            << c.package;
    }
    EXPECT_FALSE(fs::exists(Download() / "Demo Brain 3.zip"));
}

TEST_F(AtlasInstallerTest, CancelDuringTheDownloadRemovesThePartialArchiveSilently)
{
    AvailableAtlas atlas = Offer("held.zip", 3);
    // A size of 0 gives the installer no total, so it reports no progress.
    atlas.size = 0;
    AtlasInstaller installer(atlas, &listener, progress);
    installer.StartDownload();
    // Waits until the server has sent the first bytes and is holding back the rest.
    ASSERT_TRUE(server.WaitForHeldArrivals(1, 5s));
    fs::path archive = Download() / "Demo Brain 3.zip";
    // Waits until some bytes have reached the archive, so the cancel happens part way through the
    // file.
    ASSERT_TRUE(PumpUntil([&] { return fs::file_size(archive) > 0; }));
    // Cancel returns true while a download runs and deletes the partial archive at once, before
    // the server lets go.
    EXPECT_TRUE(installer.Cancel());
    EXPECT_FALSE(fs::exists(Download() / "Demo Brain 3.zip"));
    server.ReleaseAll();
    EXPECT_TRUE(PumpUntilNoWorkers());
    // Pumps the GUI loop for 100ms with a condition that never holds, so any late listener event
    // is delivered before checking that none came.
    guiLoop->PumpUntil([] { return false; }, 100ms);
    EXPECT_TRUE(listener.events.empty());
    EXPECT_TRUE(progress->reports.empty()) << "no size, no progress";
    // With nothing running any more, Cancel returns false.
    EXPECT_FALSE(installer.Cancel());
}

TEST_F(AtlasInstallerTest, NamesThatAreNoFolderNameTouchNothing)
{
    // Empty and dot names, either kind of separator and a parent reference are each refused by
    // both StartDownload and Install, with the same message.
    for (const char* name : {"", ".", "..", "a/b", "a\\b", "../Atlases"}) {
        AvailableAtlas atlas;
        atlas.name = name;
        atlas.url = server.Url("/packages/demo_v3.zip");
        atlas.id = 9001;
        atlas.version = 3;
        AtlasInstaller installer(atlas, &listener, nullptr);
        std::string expected = std::string("Invalid atlas name: ") + name;
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { installer.StartDownload(); }), expected);
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { installer.Install(); }), expected);
    }
    // Nothing was created under Download, and the ../Atlases name left the installed folder in
    // place.
    EXPECT_FALSE(fs::exists(Download()));
    EXPECT_TRUE(fs::exists(Installed()));
}

// The list, the downloads and the installation on a worker, the way the
// installer dialog drives them.
class ListedInstallation : public AtlasesAvailableQueryListener
{
public:
    // Records how the list query ended; the test pumps until either field changes.
    void AtlasListReceived(AtlasesAvailableQuery*) override { received = true; }
    void AtlasListFailed(AtlasesAvailableQuery*, const std::string& message) override { failure = message; }
    bool received = false;
    std::string failure;
};

TEST_F(AtlasInstallerTest, ListDownloadInstallOnAWorkerAndRescan)
{
    // Version 3 is installed while version 5 is listed with its real size; the test expects the
    // listed atlas to be installable.
    InstallDemoAs("Demo Brain");
    list = "<atlases><atlas name=\"Demo Brain\" id=\"9001\" version=\"5\" url=\"" + server.Url("/packages/demo_v5.zip")
        + "\" size=\"" + std::to_string(fs::file_size(Packages() / "demo_v5.zip")) + "\"/></atlases>";

    ListedInstallation dialog;
    AtlasesAvailableQuery query(&dialog);
    ASSERT_TRUE(PumpUntil([&] { return dialog.received || !dialog.failure.empty(); }));
    ASSERT_EQ(dialog.failure, "");
    ASSERT_EQ(query.GetAtlasCount(), 1);
    ASSERT_TRUE(query.GetAtlas(0).installable);

    // A TaskProgress shared between the installer and the worker, which sets a message and moves
    // to the next step before installing.
    auto shared = std::make_shared<TaskProgress>(2);
    // The atlas set is suspended while its files change; the test expects it to be unsuspended
    // once the worker's scan has run.
    AtlasSet::Instance()->SetSuspended(true);
    AtlasInstaller installer(query.GetAtlas(0), &listener, shared);
    Download(installer);
    ASSERT_EQ(listener.events, std::vector<std::string>{"downloaded"});

    std::string workerError;
    std::thread worker([&] {
        try {
            shared->SetMessage("Installing Demo Brain");
            shared->NextStep();
            installer.Install();
            AtlasSet::Instance()->Scan();
        } catch (const std::exception& error) {
            workerError = error.what();
        }
    });
    // Joined before any check, so the worker's writes to workerError and to the atlas set are
    // visible to the checks.
    worker.join();
    EXPECT_EQ(workerError, "");
    AtlasSet* set = AtlasSet::Instance();
    EXPECT_FALSE(set->IsSuspended());
    ASSERT_EQ(set->GetCount(), 1);
    EXPECT_EQ(AtlasSet::FindAtlas(9001)->GetVersion(), 5);
    EXPECT_EQ(AtlasSet::FindAtlas(9001)->GetDirectory(), (Installed() / "Demo Brain").string());
    EXPECT_TRUE(HasVersion(Root() / "PreviousAtlasVersions" / "Demo Brain", 3));
}

}
