/*
 * Runs one service process for the whole test binary and gives each ServiceTest its own folder,
 * config home and Host setting pointing at that process. A gtest global environment starts the
 * process before the first test and stops it after the last, and Service() dereferences the static
 * pointer to that environment. The listener classes derive from Ending, so Await can pump the
 * event loop until a callback marks the request ended. Install and Fetch use this to wait for the
 * atlas list, the package download and plain GETs.
 */
#include "ServiceTest.h"

#include "atlas/AtlasInstaller.h"
#include "atlas/AtlasInstallerListener.h"
#include "atlas/AtlasSet.h"
#include "atlas/AtlasesAvailableQuery.h"
#include "atlas/AtlasesAvailableQueryListener.h"
#include "core/CurlTransfer.h"
#include "core/NetEventListener.h"
#include "core/NetFile.h"
#include "platform/SettingsStore.h"

#include <filesystem>

using namespace std::chrono_literals;

namespace {

class ServiceEnvironment : public testing::Environment
{
public:
    void SetUp() override { service = std::make_unique<DemoServiceProcess>(); }
    void TearDown() override
    {
        // Stop's result must be 0, or the whole run records a failure at teardown.
        EXPECT_EQ(service->Stop(), 0) << "the service stops cleanly on SIGTERM";
        service.reset();
    }
    std::unique_ptr<DemoServiceProcess> service;
};

// Registering during static initialisation puts the environment in place before the tests run.
// gtest owns the object from here, so this raw pointer stays valid for the whole run.
ServiceEnvironment* const environment =
    static_cast<ServiceEnvironment*>(testing::AddGlobalTestEnvironment(new ServiceEnvironment));

class ListOutcome : public AtlasesAvailableQueryListener, public Ending
{
public:
    void AtlasListReceived(AtlasesAvailableQuery*) override { Succeed(); }
    void AtlasListFailed(AtlasesAvailableQuery*, const std::string& text) override { Fail(text); }
};

class DownloadOutcome : public AtlasInstallerListener, public Ending
{
public:
    void AtlasDownloaded(AtlasInstaller*) override { Succeed(); }
    void AtlasDownloadFailed(AtlasInstaller*, const std::string& text) override { Fail(text); }
};

class WholeAnswer : public NetEventListener, public Ending
{
public:
    void HeadersReceived(const std::string&, int) override {}
    void DataReceived(const unsigned char*, int) override {}
    void DownloadComplete(const unsigned char* data, int length) override
    {
        // A download may complete with no data; the body then stays empty, yet the request still
        // counts as a success.
        if (data)
            body.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
        Succeed();
    }
    void DownloadFailed(const std::string& text) override { Fail(text); }
    std::string body;
};

}

DemoServiceProcess& Service()
{
    return *environment->service;
}

void ServiceTest::SetUp()
{
    // Creates the atlases folder and points the config home into this test's folder before the
    // base setup runs.
    std::filesystem::create_directories(folder / "Atlases" / "Atlases");
    environment.Set("XDG_CONFIG_HOME", (folder / "config").string());
    NetworkTest::SetUp();
    HttpTimeouts timeouts;
    timeouts.connect = 10s;
    // A transfer may stall as long as a test is willing to wait, because the first request for an
    // atlas can take that long while the service builds it.
    timeouts.stall = kPatience;
    CurlTransfer::SetTimeouts(timeouts);
    SettingsStore::Instance().WriteProfileString("Settings", "Host", Service().Base());
}

bool ServiceTest::Await(const Ending& ending)
{
    // A timeout returns false even if the request would have succeeded later, and so does a
    // request that ended through Fail.
    return PumpUntil([&] { return ending.ended; }, kPatience) && ending.succeeded;
}

Atlas* ServiceTest::Install(int atlasId)
{
    ListOutcome listed;
    AtlasesAvailableQuery query(&listed);
    // The query starts when it is constructed; if no list arrives, the install stops here with a
    // test failure and null.
    if (!Await(listed)) {
        ADD_FAILURE() << "no atlas list: " << listed.message;
        return nullptr;
    }
    for (int i = 0; i < query.GetAtlasCount(); ++i) {
        // Only the first offered atlas whose id matches gets downloaded and installed.
        if (query.GetAtlas(i).id != atlasId)
            continue;
        DownloadOutcome downloaded;
        AtlasInstaller installer(query.GetAtlas(i), &downloaded, nullptr);
        installer.StartDownload();
        if (!Await(downloaded)) {
            ADD_FAILURE() << "no package: " << downloaded.message;
            return nullptr;
        }
        // Install runs only after the download has ended. The rescan that follows lets FindAtlas
        // see the new atlas.
        installer.Install();
        AtlasSet::Instance()->Scan();
        return AtlasSet::FindAtlas(atlasId);
    }
    ADD_FAILURE() << "the service offers no atlas " << atlasId;
    return nullptr;
}

std::string ServiceTest::Fetch(const std::string& url)
{
    WholeAnswer answer;
    NetFile::Open(url, &answer, true);
    // A failed GET records a test failure but still returns whatever body was collected, which is
    // empty unless data arrived.
    EXPECT_TRUE(Await(answer)) << url << ": " << answer.message;
    return answer.body;
}
