/*
 * Drives the demo service process end to end. It streams the atlas list, downloads one listed
 * package, unpacks it under the atlases root and rescans, then downloads a gene grid through the
 * URL template the new atlas gives and loads it. Every request goes through NetFile with a
 * TransferListener that records bytes and outcome. The fixture makes a PumpedGuiDispatcher the
 * main dispatcher, and Transfer pumps it until the listener reports an end. Construction resets
 * process state and sets long timeouts; destruction waits for the network queue to shut down and
 * resets again.
 */
#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "core/CurlTransfer.h"
#include "core/MemoryStreamRef.h"
#include "core/NetEventListener.h"
#include "core/NetFile.h"
#include "core/NetworkQueue.h"
#include "core/ThreadCall.h"
#include "core/XMLParser.h"
#include "core/ZipReader.h"
#include "data/GeneExpression.h"
#include "platform/PumpedGuiDispatcher.h"
#include "support/DemoServiceProcess.h"
#include "support/ProcessState.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <boost/format.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A transfer's bytes and end; streamed chunks go to onChunk when it is set.
class TransferListener : public NetEventListener
{
public:
    void HeadersReceived(const std::string&, int) override {}
    // Null chunks are dropped, and nothing is forwarded unless a handler has been set.
    void DataReceived(const unsigned char* chunk, int length) override
    {
        if (chunk && onChunk)
            onChunk(reinterpret_cast<const char*>(chunk), length);
    }
    // finished ends the pump loop in Transfer, while completed tells success apart from
    // DownloadFailed, which sets only finished. A null data pointer leaves body as it was.
    void DownloadComplete(const unsigned char* data, int length) override
    {
        if (data)
            body.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
        finished = completed = true;
    }
    void DownloadFailed(const std::string& text) override
    {
        message = text;
        finished = true;
    }

    std::function<void(const char* chunk, int length)> onChunk;
    bool finished = false;
    bool completed = false;
    std::string body;
    std::string message;
};

// The atlas entries of a streamed atlas list, as the program's list reader
// takes them: every "atlas" element, its attributes by name.
class AtlasListReader : public XMLElementHandler
{
public:
    // Attributes arrive as a null-terminated array of name/value pairs, hence the step of two.
    // Entries are keyed by the integer value of "id"; atoi gives 0 for a missing or non-numeric
    // id, and a repeated id replaces the earlier entry.
    void StartElement(const char* name, const char** attributes) override
    {
        if (std::string(name) != "atlas")
            return;
        std::map<std::string, std::string> entry;
        for (const char** a = attributes; *a; a += 2)
            entry[a[0]] = a[1];
        atlases[std::atoi(entry["id"].c_str())] = entry;
    }
    void EndElement(const char*) override {}
    void CharacterData(const char*, int) override {}

    std::map<int, std::map<std::string, std::string>> atlases;
};

// The stand-in service in a process of its own, reached through the
// program's own transfers on a pumped GUI loop; the atlases root is "Atlases"
// in a temporary working folder.
class DemoServiceTest : public testing::Test
{
protected:
    // Members are built in declaration order, so folder exists before the working directory moves
    // into it, and guiLoop is already made when the body installs it as the main dispatcher.
    DemoServiceTest()
        : workingDirectory(folder.Path().string())
    {
        ResetProcessState();
        ThreadCall::SetMainDispatcher(guiLoop);
        CurlTransfer::SetTimeouts(PatientTimeouts());
    }

    // The service builds its atlases on the first request for them.
    static HttpTimeouts PatientTimeouts()
    {
        HttpTimeouts timeouts;
        timeouts.connect = 10s;
        timeouts.stall = 120s;
        return timeouts;
    }

    ~DemoServiceTest() override
    {
        // The network queue gets five seconds to shut down; if it takes longer the test fails, and
        // process state is still reset afterwards.
        EXPECT_TRUE(NetworkQueue::Instance()->ShutDown(5s));
        ResetProcessState();
    }

    bool Transfer(const std::string& url, TransferListener& listener, bool accumulate)
    {
        NetFile::Open(url, &listener, accumulate);
        // False when 120 seconds of pumping pass with no end, or when the transfer ended through
        // DownloadFailed.
        return guiLoop->PumpUntil([&] { return listener.finished; }, 120s) && listener.completed;
    }

    std::string Fetch(const std::string& url)
    {
        TransferListener listener;
        // A failed fetch is recorded as a test failure with the URL and message, but the function
        // still returns whatever body the listener holds.
        EXPECT_TRUE(Transfer(url, listener, true)) << url << ": " << listener.message;
        return listener.body;
    }

    // What the installer does with a package: every entry below the atlas's
    // own folder.
    void Unpack(const std::string& package, const std::string& name)
    {
        MemoryStreamRef stream(package.data(), static_cast<std::int64_t>(package.size()));
        ZipReader archive(&stream);
        // Each entry keeps its path relative to the atlas's folder, and missing parent folders are
        // created before the file is written.
        fs::path target = folder / "Atlases" / "Atlases" / name;
        for (const ZipEntry& entry : archive.Entries()) {
            fs::path file = target / entry.name;
            fs::create_directories(file.parent_path());
            // The buffer is sized from the entry's recorded uncompressed size, which ExtractEntry
            // then fills.
            std::vector<unsigned char> bytes(static_cast<std::size_t>(entry.uncompressedSize));
            archive.ExtractEntry(entry, bytes.data());
            std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
        }
    }

    TemporaryFolder folder;
    ScopedWorkingDirectory workingDirectory;
    std::shared_ptr<PumpedGuiDispatcher> guiLoop = std::make_shared<PumpedGuiDispatcher>();
    DemoServiceProcess service;
};

TEST_F(DemoServiceTest, ListedPackageInstallsAndItsGridDownloadLoads)
{
    AtlasListReader list;
    {
        TransferListener listener;
        XMLParser parser(&list);
        // accumulate is false here, so the list is parsed chunk by chunk as it arrives; the
        // closing Parse call with no data and true runs after the last chunk.
        listener.onChunk = [&](const char* chunk, int length) { parser.Parse(chunk, length, false); };
        ASSERT_TRUE(Transfer(service.Url("/Corvane2/atlases.xml"), listener, false)) << listener.message;
        EXPECT_TRUE(parser.Parse(nullptr, 0, true));
    }
    ASSERT_EQ(list.atlases.size(), 4u);
    ASSERT_EQ(list.atlases.count(378), 1u);
    const std::map<std::string, std::string>& mouse = list.atlases[378];
    std::string package = Fetch(mouse.at("url"));
    // The size the list advertises must equal the byte count actually downloaded, compared as
    // decimal text.
    ASSERT_EQ(std::to_string(package.size()), mouse.at("size"));

    Unpack(package, mouse.at("name"));
    // Scan is what makes the freshly unpacked atlas findable by its id.
    AtlasSet::Instance()->Scan();
    Atlas* atlas = AtlasSet::FindAtlas(378);
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(atlas->HasProjectionProject());
    // The grid URL is a boost::format template with two slots; the next fetch fills %1% with the
    // data set id and %2% with "visualize".
    EXPECT_EQ(atlas->GetGridUrl(""), service.Base() + "/atlas/378/grid/%1%/%2%");

    std::string archive = Fetch((boost::format(atlas->GetGridUrl("")) % 70010 % "visualize").str());
    GeneExpression dataSet;
    MemoryStreamRef stream(archive.data(), static_cast<std::int64_t>(archive.size()));
    // Loaded straight from the downloaded bytes, with the atlas passed explicitly so the set binds
    // to its P56 space.
    ASSERT_TRUE(dataSet.Load(stream, false, atlas));
    EXPECT_EQ(dataSet.GetId(), 70010);
    EXPECT_EQ(dataSet.GetSpace(0), atlas->FindSpace("P56"));
    EXPECT_GT(dataSet.GetExpressors(dataSet.GetSpace(0))->size(), 100u);
    // Stop must report 0 for the test to pass.
    EXPECT_EQ(service.Stop(), 0);
}

}
