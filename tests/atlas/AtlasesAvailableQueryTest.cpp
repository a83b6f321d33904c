/*
 * Tests AtlasesAvailableQuery against a local HTTP server that serves an atlas list document,
 * either whole or one byte per chunk. Each query runs with the working directory set to a fixtures
 * folder, and the atlases installed there decide which entries count as "installed". The listener
 * records the single callback each query makes. Every list case is also parsed directly with
 * XMLParser into an AvailableAtlasList, split into two pieces at every offset, so the result must
 * not depend on where the data boundaries fall. Further tests cover saturation of large numbers,
 * the table of server atlas names, transport failures, an atlas scan that fails, and a query
 * destroyed before its answer arrives.
 */
#include "atlas/AtlasesAvailableQuery.h"

#include "AtlasPackages.h"
#include "atlas/AtlasesAvailableQueryListener.h"
#include "atlas/AvailableAtlasList.h"
#include "atlas/ServerAtlasNames.h"
#include "core/NetworkTestFixture.h"
#include "core/UserPreferences.h"
#include "platform/SettingsStore.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <thread>

namespace fs = std::filesystem;

namespace {

// What a query told its listener, the entries read when the list arrived.
class RecordingQueryListener : public AtlasesAvailableQueryListener
{
public:
    // Copies every entry and the installable flag during the callback, and counts the call so
    // callers can require exactly one.
    void AtlasListReceived(AtlasesAvailableQuery* query) override
    {
        ++calls;
        for (int i = 0; i < query->GetAtlasCount(); ++i)
            entries.push_back(query->GetAtlas(i));
        installable = query->HasInstallableAtlases();
    }
    // A failure also counts as a call. The text kept is the one the query passes.
    void AtlasListFailed(AtlasesAvailableQuery*, const std::string& text) override
    {
        ++calls;
        failure = text;
    }

    int calls = 0;
    std::vector<AvailableAtlas> entries;
    bool installable = false;
    std::optional<std::string> failure;
};

// One entry in a line: name, id, version, and "new" or "installed".
std::string Outline(const AvailableAtlas& atlas)
{
    return atlas.name + " " + std::to_string(atlas.id) + " v" + std::to_string(atlas.version)
        + (atlas.installable ? " new" : " installed");
}

std::vector<std::string> Outlines(const std::vector<AvailableAtlas>& entries)
{
    std::vector<std::string> lines;
    for (const AvailableAtlas& entry : entries)
        lines.push_back(Outline(entry));
    return lines;
}

// The url is derived from the id. extra is inserted inside the tag, so it must begin with a space,
// as the minAppVersion strings do.
std::string Entry(const std::string& name, int id, int version, const std::string& extra = "")
{
    return "<atlas name=\"" + name + "\" id=\"" + std::to_string(id) + "\" version=\"" + std::to_string(version)
        + "\" url=\"http://packages.invalid/" + std::to_string(id) + ".zip\"" + extra + "/>";
}

std::string List(const std::string& entries)
{
    // Wraps the entries in an "atlases" root preceded by an XML declaration.
    return "<?xml version=\"1.0\"?>\n<atlases generated=\"today\">" + entries + "</atlases>\n";
}

// The working folder whose "Atlases" folder is the atlases root.
fs::path InstalledRoot()
{
    return AtlasPackageFixtures("installed") / "installed";
}

struct ListCase
{
    // Names the case in assertion messages.
    std::string what;
    std::string document;
    // Empty when the list fails with "No atlases available for download.".
    std::vector<std::string> entries;
};

// The server's list, served whole or one byte at a time. Installed are
// "Demo Brain" (id 9001, version 3) and "Second Brain" (id 9002, version 5).
class AtlasesAvailableQueryTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp runs, so anything it reads from this variable sees the
        // temporary home.
        environment.Set("XDG_CONFIG_HOME", (home / "config").string());
        NetworkTest::SetUp();
        server.Handlers().Get("/Corvane2/atlases.xml", [this](const httplib::Request&, httplib::Response& response) {
            // With holdAnswer set, the handler blocks in Hold until the test releases it, which
            // keeps the request in flight.
            if (holdAnswer)
                server.Hold("list");
            if (!byteByByte) {
                response.set_content(document, "text/xml");
                return;
            }
            // Byte-by-byte mode sends one character per chunk with a short pause, and stops if the
            // sink refuses a write.
            response.set_chunked_content_provider("text/xml", [this](std::size_t, httplib::DataSink& sink) {
                for (char c : document) {
                    if (!sink.write(&c, 1))
                        return false;
                    std::this_thread::sleep_for(100us);
                }
                sink.done();
                return true;
            });
        });
        server.Start();
        // The query builds its request from this Host setting. The transport-failure test changes
        // it to get a 404.
        SettingsStore::Instance().WriteProfileString("Settings", "Host", server.Url(""));
    }

    // Runs one query to its end with the atlases root of `root`.
    RecordingQueryListener Query(const fs::path& root)
    {
        // The working directory decides which atlases root the entries are compared against.
        ScopedWorkingDirectory inRoot(root.string());
        RecordingQueryListener listener;
        AtlasesAvailableQuery query(&listener);
        EXPECT_TRUE(PumpUntil([&] { return listener.calls > 0; }, 30s));
        // After the callback, pumping continues until no network workers remain, so a late second
        // callback would still show up in the calls check.
        EXPECT_TRUE(PumpUntil([] { return NetworkQueue::Instance()->GetWorkerCount() == 0; }, 30s));
        EXPECT_EQ(listener.calls, 1);
        return listener;
    }

    void ExpectCase(const ListCase& c, const RecordingQueryListener& listener, const std::string& how)
    {
        // An empty expected list stands for the failure text. value_or yields "(received)", so a
        // success shows up as a readable mismatch.
        if (c.entries.empty()) {
            EXPECT_EQ(listener.failure.value_or("(received)"), "No atlases available for download.") << c.what << how;
        } else {
            // The streamed message is evaluated only when the assertion fails, that is when
            // failure holds a value, so the dereference is always of a present value.
            EXPECT_FALSE(listener.failure) << c.what << how << ": " << *listener.failure;
            EXPECT_EQ(Outlines(listener.entries), c.entries) << c.what << how;
        }
    }

    TemporaryFolder home;
    ScopedEnvironment environment;
    std::string document;
    // The handler on the server thread reads byteByByte and holdAnswer, and tests set them before
    // starting a query.
    bool byteByByte = false;
    bool holdAnswer = false;
};

TEST_F(AtlasesAvailableQueryTest, KeepsTheNewestUsableEntryOfEachAtlas)
{
    int build = UserPreferences::Instance()->GetBuildNumber();
    std::string equalBuild = " minAppVersion=\"" + std::to_string(build) + "\"";
    std::string laterBuild = " minAppVersion=\"" + std::to_string(build + 1) + "\"";
    const std::vector<ListCase> cases = {
        {"versions 3 then 5", List(Entry("A3", 7, 3) + Entry("B", 8, 1) + Entry("A5", 7, 5)), {"A5 7 v5 new", "B 8 v1 new"}},
        {"versions 5 then 3", List(Entry("A5", 7, 5) + Entry("B", 8, 1) + Entry("A3", 7, 3)), {"A5 7 v5 new", "B 8 v1 new"}},
        {"builds", List(Entry("Later", 7, 1, laterBuild) + Entry("Equal", 8, 1, equalBuild)), {"Equal 8 v1 new"}},
        {"missing fields",
         List("<atlas name=\"No url\" id=\"7\" version=\"1\"/>" + Entry("Version 0", 8, 0) + Entry("Id 0", 0, 1)
              + Entry("", 9, 1) + Entry("Kept", 10, 1)),
         {"Kept 10 v1 new"}},
        {"names that are no folder name",
         List(Entry(".", 7, 1) + Entry("..", 8, 1) + Entry("a/b", 9, 1) + Entry("a\\b", 10, 1) + Entry("a b", 11, 1)),
         {"a b 11 v1 new"}},
        {"installed versions",
         List(Entry("Same", 9001, 3) + Entry("Newer", 9002, 6) + Entry("Older", 9002, 4) + Entry("Unknown", 12, 1)),
         {"Same 9001 v3 installed", "Newer 9002 v6 new", "Unknown 12 v1 new"}},
        {"nested", "<root><group><atlas name=\"Deep\" id=\"7\" version=\"2\" url=\"u\"/></group></root>", {"Deep 7 v2 new"}},
        {"all filtered", List(Entry("Later", 7, 1, laterBuild)), {}},
        {"empty document", "", {}},
        {"malformed after an entry", List(Entry("Kept", 7, 1) + "<atlas <broken" + Entry("Lost", 8, 1)), {"Kept 7 v1 new"}},
        {"numbers",
         List("<atlas name=\"X\" id=\" 7abc\" version=\"+1\" url=\"u\"/>"
              "<atlas name=\"&lt;Y&gt;\" id=\"8\" version=\"2\" size=\"x\" url=\"u\"/>"),
         {"X 7 v1 new", "<Y> 8 v2 new"}},
    };
    fs::path installed = InstalledRoot();
    for (const ListCase& c : cases) {
        document = c.document;
        // Each case is fetched twice, once whole and once byte by byte.
        for (bool split : {false, true}) {
            byteByByte = split;
            ExpectCase(c, Query(installed), split ? " (byte by byte)" : " (whole)");
        }
        // And every split of the document into two pieces, without a
        // transfer in between.
        ScopedWorkingDirectory inRoot(installed.string());
        // The split offset runs from 0 to the full size inclusive, so both cases with one empty
        // piece are covered. The third Parse argument is true only for the last piece.
        for (std::size_t at = 0; at <= document.size(); ++at) {
            AvailableAtlasList list;
            XMLParser parser(&list);
            parser.Parse(document.data(), static_cast<int>(at), false);
            parser.Parse(document.data() + at, static_cast<int>(document.size() - at), true);
            EXPECT_EQ(Outlines(list.Entries()), c.entries) << c.what << " split at " << at;
        }
    }
}

TEST_F(AtlasesAvailableQueryTest, ReadsEveryFieldAndSaturatesNumbers)
{
    // A version beyond int range saturates to INT_MAX, as does a size of 4294967296. The negative
    // id -5 is kept, and unknown attributes and element text are ignored.
    document = List("<atlas name=\"Full\" url=\"http://x.invalid/full.zip\" datePublished=\"2024-05-01\" id=\"77\""
                    " version=\"99999999999\" size=\"123456\" other=\"ignored\">text</atlas>"
                    "<atlas name=\"Big\" url=\"u\" id=\"-5\" version=\"1\" size=\"4294967296\"/>");
    RecordingQueryListener listener = Query(InstalledRoot());
    ASSERT_EQ(listener.entries.size(), 2u);
    const AvailableAtlas& full = listener.entries[0];
    EXPECT_EQ(full.name, "Full");
    EXPECT_EQ(full.url, "http://x.invalid/full.zip");
    EXPECT_EQ(full.datePublished, "2024-05-01");
    EXPECT_EQ(full.id, 77);
    EXPECT_EQ(full.version, INT_MAX);
    EXPECT_EQ(full.size, 123456);
    EXPECT_EQ(listener.entries[1].id, -5);
    EXPECT_EQ(listener.entries[1].size, INT_MAX);
    // True because at least one entry is new.
    EXPECT_TRUE(listener.installable);
}

TEST_F(AtlasesAvailableQueryTest, TheLastListThatArrivedNamesTheServersAtlases)
{
    document = List(Entry("Demo Brain", 9001, 3) + Entry("Demo Human Brain", 351, 1));
    Query(InstalledRoot());
    // Names come from the last list that arrived. An id absent from that list yields an empty
    // string.
    EXPECT_EQ(FindServerAtlasName(351), "Demo Human Brain");
    EXPECT_EQ(FindServerAtlasName(9001), "Demo Brain");
    EXPECT_EQ(FindServerAtlasName(378), "");

    document = List(Entry("Human Brain", 351, 2));
    // A later successful list replaces the whole table rather than adding to it, so 9001
    // disappears.
    Query(InstalledRoot());
    EXPECT_EQ(FindServerAtlasName(351), "Human Brain");
    EXPECT_EQ(FindServerAtlasName(9001), "") << "an atlas the server no longer offers";

    // A list that fails leaves the names of the last one that arrived.
    document = "";
    Query(InstalledRoot());
    EXPECT_EQ(FindServerAtlasName(351), "Human Brain");
}

TEST_F(AtlasesAvailableQueryTest, AListOfInstalledAtlasesHasNothingToInstall)
{
    // Both entries match the fixture's installed ids and versions, so nothing is installable.
    document = List(Entry("Demo Brain", 9001, 3) + Entry("Second Brain", 9002, 5));
    RecordingQueryListener listener = Query(InstalledRoot());
    EXPECT_EQ(Outlines(listener.entries),
              (std::vector<std::string>{"Demo Brain 9001 v3 installed", "Second Brain 9002 v5 installed"}));
    EXPECT_FALSE(listener.installable);
}

TEST_F(AtlasesAvailableQueryTest, TransportFailuresPassTheirTextOn)
{
    // A path the server does not handle returns 404. The preferences instance is destroyed so that
    // the next one is created after the new Host value is written.
    SettingsStore::Instance().WriteProfileString("Settings", "Host", server.Url("/missing"));
    UserPreferences::DestroyInstance();
    RecordingQueryListener listener = Query(InstalledRoot());
    EXPECT_EQ(listener.failure.value_or(""), "Could not complete request. Server returned error 404");
}

TEST_F(AtlasesAvailableQueryTest, AnAtlasSetThatCannotBeMadeEndsTheQueryOnce)
{
    // The atlas set's scan meets a link to itself where its folder should be.
    TemporaryFolder broken;
    fs::create_directories(broken / "Atlases");
    // The link inside Atlases points back at Atlases, so walking it loops until the system reports
    // too many levels of symbolic links.
    fs::create_directory_symlink("Atlases", broken / "Atlases" / "Atlases");
    std::string entries;
    // 199 entries delivered byte by byte, and the scan failure must still end the query with a
    // single callback, as Query checks.
    for (int id = 1; id < 200; ++id)
        entries += Entry("A" + std::to_string(id), id, 1);
    document = List(entries);
    byteByByte = true;

    RecordingQueryListener listener = Query(broken.Path());
    ASSERT_TRUE(listener.failure);
    EXPECT_NE(listener.failure->find("Too many levels of symbolic links"), std::string::npos) << *listener.failure;
}

TEST_F(AtlasesAvailableQueryTest, NoListenerCallAfterTheQueryIsGone)
{
    // The server holds its answer, so the request is still pending when the query is destroyed at
    // the end of the inner block.
    holdAnswer = true;
    document = List(Entry("A", 7, 1));
    RecordingQueryListener listener;
    {
        ScopedWorkingDirectory inRoot(InstalledRoot().string());
        auto query = std::make_unique<AtlasesAvailableQuery>(&listener);
        // Waits until the request has reached the server before the query goes out of scope.
        ASSERT_TRUE(server.WaitForHeldArrivals(1, 5s));
    }
    // The answer is released only after the query is gone. Pumping the workers, then the GUI loop
    // for 100 ms, gives any stray callback time to arrive.
    server.ReleaseAll();
    EXPECT_TRUE(PumpUntilNoWorkers());
    guiLoop->PumpUntil([] { return false; }, 100ms);
    EXPECT_EQ(listener.calls, 0);
}

TEST_F(AtlasesAvailableQueryTest, WithoutAListenerTheEntriesAreOnlyKept)
{
    document = List(Entry("A", 7, 1));
    ScopedWorkingDirectory inRoot(InstalledRoot().string());
    // A null listener is accepted, and the entries are still read and kept on the query, reachable
    // through GetAtlasCount and GetAtlas.
    AtlasesAvailableQuery query(nullptr);
    EXPECT_TRUE(PumpUntil([&] { return query.GetAtlasCount() == 1; }));
    EXPECT_TRUE(PumpUntilNoWorkers());
    EXPECT_EQ(Outline(query.GetAtlas(0)), "A 7 v1 new");
}

}
