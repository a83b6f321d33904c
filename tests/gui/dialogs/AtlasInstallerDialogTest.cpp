/*
 * Tests the atlas installer dialog against a loopback server that serves the atlas list and zip
 * packages, using either the real installers or FakeInstaller objects driven by an
 * InstallerScript. Each test works in a temporary folder made the working directory, with the
 * folder caches and the AtlasSet singleton reset, so atlases are read fresh there. Buttons are
 * pressed by sending events straight to their handlers, and the tests pump the event loop until a
 * state appears, then check the status text, ticks, progress view, AtlasSet suspension and hidden
 * frames. The fake installers let a test decide when each download ends and hold an installation
 * until it is cancelled and released.
 */
#include "../GuiTest.h"

#include "app/dialogs/AtlasInstallerDialog.h"
#include "atlas/Atlas.h"
#include "atlas/AtlasInstaller.h"
#include "atlas/AtlasSet.h"
#include "atlas/AtlasesAvailableQuery.h"
#include "core/Folders.h"
#include "core/NetworkQueue.h"
#include "core/TaskProgress.h"
#include "core/ThreadCall.h"
#include "core/UserCancelledOperationException.h"
#include "core/UserPreferences.h"
#include "platform/SettingsStore.h"
#include "platform_wx/WxGuiDispatcher.h"
#include "support/LoopbackHttpServer.h"
#include "support/SharedFixtures.h"

#include <wx/checklst.h>
#include <wx/control.h>
#include <wx/gauge.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// What the fake installers did, and what the test lets them do.
struct InstallerScript
{
    std::vector<std::string> started;
    std::vector<std::string> cancelled;
    // The atlas whose download cannot start.
    std::string unstartable;
    // Atlases whose installation succeeds, and the one whose installation
    // fails with a file-system error. Any other waits for a cancel, then for
    // the release, and stops as cancelled.
    std::set<std::string> installable;
    std::string failing;
    // Set by Install on the worker once it sees the cancel; atomic because the test thread polls
    // it.
    std::atomic<bool> sawCancel{false};
    // TearDown also sets it, so an Install still waiting here can end.
    std::atomic<bool> released{false};
    // Refers to the installer whose download started last; each StartDownload overwrites it.
    std::weak_ptr<class FakeInstaller> downloading;
};

// Downloads end when the test says so; installing waits for a cancel.
class FakeInstaller : public AtlasInstaller
{
public:
    // Keeps its own listener and progress so the test can end downloads and Install can watch for
    // cancellation.
    FakeInstaller(const AvailableAtlas& atlas, AtlasInstallerListener* listener, std::shared_ptr<TaskProgress> progress,
                  InstallerScript& script)
        : AtlasInstaller(atlas, listener, progress)
        , listener(listener)
        , progress(std::move(progress))
        , script(script)
    {
    }

    void StartDownload() override
    {
        // The dialog shows this message followed by ". Click Install to retry.", which gives the
        // double period the test expects.
        if (GetAtlasInfo().name == script.unstartable)
            throw std::runtime_error("Atlas download failed: invalid server address.");
        script.started.push_back(GetAtlasInfo().name);
        script.downloading = self;
    }

    void Install() override
    {
        // An installable atlas returns at once, which counts as a successful installation.
        if (script.installable.count(GetAtlasInfo().name))
            return;
        if (GetAtlasInfo().name == script.failing)
            throw fs::filesystem_error("rename", std::make_error_code(std::errc::no_space_on_device));
        // Polls every millisecond until the dialog cancels the progress.
        while (!progress->IsCancelled())
            std::this_thread::sleep_for(1ms);
        script.sawCancel = true;
        // Waiting for the release lets a test see the dialog in the span after the cancel but
        // before the worker reports.
        while (!script.released)
            std::this_thread::sleep_for(1ms);
        throw UserCancelledOperationException();
    }

    bool Cancel() override
    {
        script.cancelled.push_back(GetAtlasInfo().name);
        return true;
    }

    // Calls the listener on the calling thread, here the test's main thread.
    void FinishDownload() { listener->AtlasDownloaded(this); }
    void FailDownload(const std::string& message) { listener->AtlasDownloadFailed(this, message); }

    // Set by the installer factory right after make_shared, since a constructor cannot make a
    // shared pointer to itself; weak so the installer does not keep itself alive.
    std::weak_ptr<FakeInstaller> self;

private:
    AtlasInstallerListener* listener;
    std::shared_ptr<TaskProgress> progress;
    InstallerScript& script;
};

struct Offered
{
    std::string name;
    int id;
    int version;
    std::string url;
    // Size in bytes; 1048576 is one MB in the dialog's list text.
    int size = 1048576;
};

// The atlas list and the packages come from a loopback server:
// "/packages/FILE" answers a package of make_atlas_packages.py at once,
// "/held/FILE" only once the test releases "package".
class AtlasInstallerDialogTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        fs::create_directories(folder.Path() / "Atlases" / "Atlases");
        UseWorkingFolder(folder.Path());
        ThreadCall::SetMainDispatcher(std::make_shared<WxGuiDispatcher>());
        // Answers whatever listDocument holds when the request arrives, so Serve must come before
        // the list is fetched.
        server.Handlers().Get("/Corvane2/atlases.xml", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(listDocument, "text/xml");
        });
        // The first group picks immediate or held delivery, the second names the file in the
        // package folder.
        server.Handlers().Get(R"(/(packages|held)/(.+))", [this](const httplib::Request& request,
                                                                httplib::Response& response) {
            if (request.matches[1] == "held")
                server.Hold("package");
            response.set_content(ReadWholeFile(Packages() / request.matches[2].str()), "application/zip");
        });
        server.Start();
        SettingsStore::Instance().WriteProfileString("Settings", "Host", server.Url(""));
    }

    void TearDown() override
    {
        // Releases held requests and any waiting Install before the base teardown, so no worker is
        // left blocked; the working directory is restored last.
        server.ReleaseAll();
        script.released = true;
        GuiTest::TearDown();
        working.reset();
    }

    void UseWorkingFolder(const fs::path& path)
    {
        // The old scope ends before the new one begins, then caches and the AtlasSet are dropped
        // so the next use scans the new folder.
        working.reset();
        working.emplace(path.string());
        ResetFolderCaches();
        AtlasSet::DestroyInstance();
    }

    static fs::path Packages()
    {
        return SharedFixtureFolder("make_atlas_packages.py", {"{out}", DemoAtlasMaker(), "packages"});
    }

    void Serve(const std::vector<Offered>& atlases)
    {
        listDocument = "<?xml version=\"1.0\"?>\n<atlases>";
        // Each url goes through server.Url so it names the loopback server; the fixed publishing
        // date appears in the list rows.
        for (const Offered& atlas : atlases)
            listDocument += "<atlas name=\"" + atlas.name + "\" id=\"" + std::to_string(atlas.id) + "\" version=\"" +
                            std::to_string(atlas.version) + "\" url=\"" + server.Url(atlas.url) + "\" size=\"" +
                            std::to_string(atlas.size) + "\" datePublished=\"2020-01-01\"/>";
        listDocument += "</atlases>\n";
    }

    // Three new atlases, the list as start-up would hand it over.
    std::shared_ptr<AtlasesAvailableQuery> ThreeNewAtlases()
    {
        // The "/none" addresses are never fetched, because these lists go to dialogs with fake
        // installers.
        Serve({{"Alpha", 1, 1, "/none"}, {"Beta", 2, 1, "/none"}, {"Gamma", 3, 1, "/none"}});
        auto query = std::make_shared<AtlasesAvailableQuery>(nullptr);
        // The query fetches the list itself; the helper pumps until all three atlases are parsed.
        EXPECT_TRUE(PumpUntil([&] { return query->GetAtlasCount() == 3; }));
        return query;
    }

    AtlasInstallerDialog* ShowDialog(wxWindow* parent, std::shared_ptr<AtlasesAvailableQuery> list, bool fakeInstallers)
    {
        // The callback counts how often the dialog hides the open frames before installing.
        auto* dialog = new AtlasInstallerDialog(parent, [this] { ++framesHidden; });
        // A null list makes the dialog fetch the list from the server itself.
        dialog->SetAvailableAtlases(std::move(list));
        if (fakeInstallers) {
            dialog->SetInstallerFactory([this](const AvailableAtlas& atlas, AtlasInstallerListener* listener,
                                               std::shared_ptr<TaskProgress> progress) {
                auto installer = std::make_shared<FakeInstaller>(atlas, listener, std::move(progress), script);
                installer->self = installer;
                return installer;
            });
        }
        dialog->Show();
        EXPECT_TRUE(PumpUntil([&] { return dialog->IsShownOnScreen(); }));
        return dialog;
    }

    static void Press(wxDialog* dialog, int id)
    {
        wxWindow* button = dialog->FindWindow(id);
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        // Processing the event directly works even when the button is disabled, so a test can
        // press Install while it is greyed out.
        button->GetEventHandler()->ProcessEvent(click);
    }

    static wxCheckListBox* List(wxDialog* dialog)
    {
        return static_cast<wxCheckListBox*>(dialog->FindWindow(AtlasInstallerDialog::kAtlasListId));
    }
    // The text is wrapped to the dialog's width.
    static std::string Status(wxDialog* dialog)
    {
        auto* status = static_cast<wxControl*>(dialog->FindWindow(AtlasInstallerDialog::kStatusId));
        std::string text = status->GetLabelText().utf8_string();
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    }
    static bool InstallEnabled(wxDialog* dialog) { return dialog->FindWindow(wxID_OK)->IsEnabled(); }
    static std::vector<bool> Ticks(wxDialog* dialog)
    {
        std::vector<bool> ticks;
        for (unsigned row = 0; row < List(dialog)->GetCount(); ++row)
            ticks.push_back(List(dialog)->IsChecked(row));
        return ticks;
    }
    static bool ShowsProgress(wxDialog* dialog)
    {
        // Progress mode means the gauge is shown and the atlas list hidden.
        return dialog->FindWindow(AtlasInstallerDialog::kProgressId)->IsShown() && !List(dialog)->IsShown();
    }

    static void FinishDownload(InstallerScript& script)
    {
        std::shared_ptr<FakeInstaller> installer = script.downloading.lock();
        // Fails the test if no download has started yet.
        ASSERT_NE(installer, nullptr);
        installer->FinishDownload();
    }

    TemporaryFolder folder;
    std::optional<ScopedWorkingDirectory> working;
    LoopbackHttpServer server;
    std::string listDocument;
    InstallerScript script;
    int framesHidden = 0;
};

TEST_F(AtlasInstallerDialogTest, FetchedListWithEveryAtlasInstalledTicksNothingAndDisablesInstall)
{
    UseWorkingFolder(SharedFixtureFolder("make_atlas_packages.py", {"{out}", DemoAtlasMaker(), "installed"}) /
                     "installed");
    // Sizes turn into list text as bytes divided by 1048576: 1572864 gives 1.5 MB and 123456789
    // gives about 117.7 MB.
    Serve({{"Demo Brain", 9001, 3, "/none", 1572864}, {"Second Brain", 9002, 5, "/none", 123456789}});
    AtlasInstallerDialog* dialog = ShowDialog(nullptr, nullptr, false);
    EXPECT_EQ(dialog->GetTitle(), "Install Atlas");
    ASSERT_TRUE(PumpUntil([&] { return List(dialog)->GetCount() == 2; }));

    EXPECT_EQ(List(dialog)->GetString(0).utf8_string(), "Demo Brain (1.5 MB) - 2020-01-01  (Already installed)");
    EXPECT_EQ(List(dialog)->GetString(1).utf8_string(), "Second Brain (117.7 MB) - 2020-01-01  (Already installed)");
    EXPECT_EQ(Ticks(dialog), (std::vector<bool>{false, false}));
    EXPECT_FALSE(InstallEnabled(dialog));
    EXPECT_EQ(Status(dialog), "Select atlases to install from " + UserPreferences::Instance()->GetServerUrl());
}

TEST_F(AtlasInstallerDialogTest, InstallWithNoRowTickedOnlyAsksForOne)
{
    AtlasInstallerDialog* dialog = ShowDialog(nullptr, ThreeNewAtlases(), true);
    EXPECT_EQ(Status(dialog), "Atlas updates are available from " + UserPreferences::Instance()->GetServerUrl());
    EXPECT_EQ(Ticks(dialog), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(InstallEnabled(dialog));

    // Check sends no event, so the test sends the list event itself for the dialog to update its
    // Install button.
    for (unsigned row = 0; row < 3; ++row)
        List(dialog)->Check(row, false);
    wxCommandEvent ticked(wxEVT_CHECKLISTBOX, AtlasInstallerDialog::kAtlasListId);
    ticked.SetInt(2);
    List(dialog)->GetEventHandler()->ProcessEvent(ticked);
    EXPECT_FALSE(InstallEnabled(dialog));

    Press(dialog, wxID_OK);
    EXPECT_EQ(messageBoxes->shown, (std::vector<ScriptedMessageBoxes::Shown>{
                                       {ScriptedMessageBoxes::Shown::Kind::Error,
                                        "Please choose at least 1 atlas to install."}}));
    EXPECT_TRUE(script.started.empty());
    EXPECT_FALSE(ShowsProgress(dialog));
}

TEST_F(AtlasInstallerDialogTest, NoToTheRestartQuestionChangesNothing)
{
    wxFrame* frame = MakeShownFrame();
    AtlasInstallerDialog* dialog = ShowDialog(frame, ThreeNewAtlases(), true);
    // Answers no to the restart question that Install asks first.
    messageBoxes->QueueAnswer(false);
    Press(dialog, wxID_OK);

    EXPECT_EQ(messageBoxes->shown, (std::vector<ScriptedMessageBoxes::Shown>{
                                       {ScriptedMessageBoxes::Shown::Kind::Question,
                                        "Corvane needs to be restarted after installing atlases. Continue?"}}));
    EXPECT_EQ(framesHidden, 0);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(script.started.empty());
    EXPECT_FALSE(ShowsProgress(dialog));
    EXPECT_FALSE(AtlasSet::Instance()->IsSuspended());
    EXPECT_FALSE(dialog->AtlasesChanged());
}

TEST_F(AtlasInstallerDialogTest, CancelDuringTheSecondOfThreeDownloadsKeepsTheDialogForAnotherTry)
{
    wxFrame* frame = MakeShownFrame();
    AtlasInstallerDialog* dialog = ShowDialog(frame, ThreeNewAtlases(), true);
    // The dialog shrinks while it shows progress and must come back to this height after a cancel.
    const int height = dialog->GetSize().y;
    messageBoxes->QueueAnswer(true);
    Press(dialog, wxID_OK);

    EXPECT_EQ(framesHidden, 1);
    EXPECT_FALSE(frame->IsShown());
    EXPECT_TRUE(AtlasSet::Instance()->IsSuspended());
    EXPECT_TRUE(ShowsProgress(dialog));
    EXPECT_FALSE(InstallEnabled(dialog));
    EXPECT_LT(dialog->GetSize().y, height);
    EXPECT_EQ(Status(dialog), "Downloading Alpha");

    // Ending Alpha's download makes the dialog start Beta's, which becomes the downloading
    // installer.
    FinishDownload(script);
    EXPECT_EQ(Status(dialog), "Downloading Beta");
    EXPECT_EQ(script.started, (std::vector<std::string>{"Alpha", "Beta"}));
    Press(dialog, wxID_CANCEL);

    EXPECT_EQ(script.cancelled, std::vector<std::string>{"Beta"});
    EXPECT_EQ(Status(dialog), "Atlas installation cancelled. Click Install to retry.");
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_TRUE(dialog->AtlasesChanged());
    EXPECT_FALSE(AtlasSet::Instance()->IsSuspended()) << "rescanned";
    EXPECT_FALSE(ShowsProgress(dialog));
    EXPECT_TRUE(InstallEnabled(dialog));
    EXPECT_EQ(dialog->GetSize().y, height);
    EXPECT_EQ(Ticks(dialog), (std::vector<bool>{true, true, true}));
}

TEST_F(AtlasInstallerDialogTest, DownloadThatCannotStartIsShownAsAFailure)
{
    script.unstartable = "Beta";
    AtlasInstallerDialog* dialog = ShowDialog(nullptr, ThreeNewAtlases(), true);
    Press(dialog, wxID_OK);
    // No frame is open here, so none is hidden.
    EXPECT_EQ(framesHidden, 0) << "no windows are open";
    // Ending Alpha's download makes Beta's start throw.
    FinishDownload(script);

    EXPECT_EQ(Status(dialog), "Atlas download failed: invalid server address.. Click Install to retry.");
    EXPECT_FALSE(ShowsProgress(dialog));
    EXPECT_TRUE(InstallEnabled(dialog));
    EXPECT_TRUE(messageBoxes->shown.empty());
    EXPECT_FALSE(dialog->AtlasesChanged());

    // Nothing was installed: the atlases read before count again.
    Press(dialog, wxID_CANCEL);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->GetReturnCode(), wxID_CANCEL);
    EXPECT_FALSE(AtlasSet::Instance()->IsSuspended());
}

TEST_F(AtlasInstallerDialogTest, FailedDownloadShowsItsMessageAsItStands)
{
    AtlasInstallerDialog* dialog = ShowDialog(nullptr, ThreeNewAtlases(), true);
    Press(dialog, wxID_OK);
    std::shared_ptr<FakeInstaller> installer = script.downloading.lock();
    ASSERT_NE(installer, nullptr);
    installer->FailDownload("Server error 404 for /get?atlas=1&part=2");
    // Dropping the test's reference leaves the installer's lifetime to the dialog.
    installer.reset();

    EXPECT_EQ(Status(dialog), "Server error 404 for /get?atlas=1&part=2. Click Install to retry.");
    EXPECT_FALSE(ShowsProgress(dialog));
    EXPECT_TRUE(InstallEnabled(dialog));
}

TEST_F(AtlasInstallerDialogTest, CancelWhileInstallingRescansOnlyOnceTheWorkerHasReported)
{
    AtlasInstallerDialog* dialog = ShowDialog(nullptr, ThreeNewAtlases(), true);
    // Only Alpha stays ticked, so one download is followed by its installation on the worker.
    for (unsigned row : {1u, 2u})
        List(dialog)->Check(row, false);
    Press(dialog, wxID_OK);
    FinishDownload(script);
    ASSERT_TRUE(PumpUntil([&] { return Status(dialog) == "Installing Alpha"; }));

    Press(dialog, wxID_CANCEL);
    ASSERT_TRUE(PumpUntil([&] { return script.sawCancel.load(); }));
    // Waits a little longer to show the dialog does not rescan before the worker reports.
    PumpFor(100ms);
    EXPECT_TRUE(AtlasSet::Instance()->IsSuspended()) << "the worker has not reported yet";
    EXPECT_TRUE(ShowsProgress(dialog));

    script.released = true;
    ASSERT_TRUE(PumpUntil([&] { return !ShowsProgress(dialog); }));
    EXPECT_EQ(Status(dialog), "Atlas installation cancelled. Click Install to retry.");
    EXPECT_FALSE(AtlasSet::Instance()->IsSuspended());
    EXPECT_TRUE(dialog->AtlasesChanged());
    EXPECT_TRUE(dialog->IsShown());
}

TEST_F(AtlasInstallerDialogTest, FileSystemErrorAfterAnInstalledAtlasAsksForARestart)
{
    script.installable = {"Alpha"};
    script.failing = "Beta";
    AtlasInstallerDialog* dialog = ShowDialog(nullptr, ThreeNewAtlases(), true);
    List(dialog)->Check(2, false);
    Press(dialog, wxID_OK);
    // The first call ends Alpha's download, the second ends Beta's, which started in between;
    // Gamma is unticked.
    FinishDownload(script);
    FinishDownload(script);

    ASSERT_TRUE(PumpUntil([&] { return !ShowsProgress(dialog); }));
    EXPECT_EQ(Status(dialog), "Atlas installation failed: A file system error occurred while trying to install an "
                              "atlas. Click Install to retry.");
    EXPECT_TRUE(dialog->AtlasesChanged()) << "Alpha was replaced";
    EXPECT_FALSE(AtlasSet::Instance()->IsSuspended());
    EXPECT_TRUE(dialog->IsShown());
}

TEST_F(AtlasInstallerDialogTest, InstallDownloadsAndInstallsOnTheWorkerThenEndsWithTheAtlasSetRescanned)
{
    fs::path package = Packages() / "demo_v3.zip";
    // The listed size is the package's real size, and its address is served at once.
    Serve({{"Demo Brain", 9001, 3, "/packages/demo_v3.zip", static_cast<int>(fs::file_size(package))}});
    AtlasInstallerDialog* dialog = ShowDialog(nullptr, nullptr, false);
    ASSERT_TRUE(PumpUntil([&] { return InstallEnabled(dialog); }));
    Press(dialog, wxID_OK);
    EXPECT_EQ(Status(dialog), "Downloading Demo Brain");

    // A real download and installation can take long, hence the larger timeout; the status is
    // printed on failure.
    ASSERT_TRUE(PumpUntil([&] { return !dialog->IsShown(); }, 120s)) << Status(dialog);
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_TRUE(dialog->AtlasesChanged());
    EXPECT_FALSE(AtlasSet::Instance()->IsSuspended());
    ASSERT_EQ(AtlasSet::Instance()->GetCount(), 1);
    const Atlas* atlas = AtlasSet::FindAtlas(9001);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->GetVersion(), 3);
    // The installation step of the one atlas is the second half.
    EXPECT_GT(static_cast<wxGauge*>(dialog->FindWindow(AtlasInstallerDialog::kProgressId))->GetValue(), 50);
    EXPECT_FALSE(fs::exists(folder.Path() / "Atlases" / "Download" / "Demo Brain 3.zip"));
}

TEST_F(AtlasInstallerDialogTest, ClosingTheDialogDuringADownloadCancelsIt)
{
    // The held address keeps the download running until the test releases it.
    Serve({{"Demo Brain", 9001, 3, "/held/demo_v3.zip"}});
    AtlasInstallerDialog* dialog = ShowDialog(nullptr, nullptr, false);
    ASSERT_TRUE(PumpUntil([&] { return InstallEnabled(dialog); }));
    Press(dialog, wxID_OK);
    // Waits until the download request has reached the server before closing.
    ASSERT_TRUE(server.WaitForHeldArrivals(1, 20s));

    dialog->Close();
    EXPECT_EQ(Status(dialog), "Atlas installation cancelled. Click Install to retry.");
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_FALSE(fs::exists(folder.Path() / "Atlases" / "Download" / "Demo Brain 3.zip"));

    // A second try, and the dialog destroyed while that download runs.
    Press(dialog, wxID_OK);
    // The held-arrival count is two because the first request still counts.
    ASSERT_TRUE(server.WaitForHeldArrivals(2, 20s));
    dialog->Destroy();
    EXPECT_TRUE(PumpUntil([&] { return wxTopLevelWindows.empty(); }));
    // Releasing the held requests only after the dialog is gone lets the network worker end and
    // the queue empty.
    server.ReleaseAll();
    EXPECT_TRUE(PumpUntil([] { return NetworkQueue::Instance()->GetWorkerCount() == 0; }));
    EXPECT_EQ(NetworkQueue::Instance()->GetWorkerCount(), 0);
}

}
