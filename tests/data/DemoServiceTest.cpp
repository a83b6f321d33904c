#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "core/MemoryStreamRef.h"
#include "core/XMLParser.h"
#include "core/ZipReader.h"
#include "data/GeneExpression.h"
#include "support/DemoServiceProcess.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"
#include "../core/NetworkTestFixture.h"

#include <boost/format.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

// The atlas entries of a streamed atlas list, as the program's list reader
// takes them: every "atlas" element, its attributes by name.
class AtlasListReader : public XMLElementHandler
{
public:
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
// program's own transfers; the atlases root is "Atlases" in a temporary
// working folder.
class DemoServiceTest : public NetworkTest
{
protected:
    DemoServiceTest()
        : workingDirectory(folder.Path().string())
    {
    }

    // The service builds its atlases on the first request for them.
    void SetUp() override
    {
        NetworkTest::SetUp();
        HttpTimeouts timeouts;
        timeouts.connect = 10s;
        timeouts.stall = 120s;
        CurlTransfer::SetTimeouts(timeouts);
    }

    std::string Fetch(const std::string& url)
    {
        RecordingListener listener;
        NetFile::Open(url, &listener, true);
        EXPECT_TRUE(PumpUntil([&] { return listener.Finished(); }, 120s)) << url;
        EXPECT_EQ(listener.events.back(), "complete") << url << ": " << listener.message;
        return listener.body;
    }

    // What the installer does with a package: every entry below the atlas's
    // own folder.
    void Unpack(const std::string& package, const std::string& name)
    {
        MemoryStreamRef stream(package.data(), static_cast<std::int64_t>(package.size()));
        ZipReader archive(&stream);
        fs::path target = folder / "Atlases" / "Atlases" / name;
        for (const ZipEntry& entry : archive.Entries()) {
            fs::path file = target / entry.name;
            fs::create_directories(file.parent_path());
            std::vector<unsigned char> bytes(static_cast<std::size_t>(entry.uncompressedSize));
            archive.ExtractEntry(entry, bytes.data());
            std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
        }
    }

    TemporaryFolder folder;
    ScopedWorkingDirectory workingDirectory;
    DemoServiceProcess service;
};

TEST_F(DemoServiceTest, ListedPackageInstallsAndItsGridDownloadLoads)
{
    AtlasListReader list;
    {
        RecordingListener listener;
        XMLParser parser(&list);
        listener.afterEvent = [&](const std::string& event) {
            if (event == "data")
                parser.Parse(listener.streamed.data(), static_cast<int>(listener.streamed.size()), false);
            listener.streamed.clear();
        };
        NetFile::Open(service.Url("/Corvane2/atlases.xml"), &listener, false);
        ASSERT_TRUE(PumpUntil([&] { return listener.Finished(); }, 120s));
        ASSERT_EQ(listener.events.back(), "complete") << listener.message;
        EXPECT_TRUE(parser.Parse(nullptr, 0, true));
    }
    ASSERT_EQ(list.atlases.size(), 4u);
    ASSERT_EQ(list.atlases.count(378), 1u);
    const std::map<std::string, std::string>& mouse = list.atlases[378];
    std::string package = Fetch(mouse.at("url"));
    ASSERT_EQ(std::to_string(package.size()), mouse.at("size"));

    Unpack(package, mouse.at("name"));
    AtlasSet::Instance()->Scan();
    Atlas* atlas = AtlasSet::FindAtlas(378);
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(atlas->HasProjectionProject());
    EXPECT_EQ(atlas->GetGridUrl(""), service.Base() + "/atlas/378/grid/%1%/%2%");

    std::string archive = Fetch((boost::format(atlas->GetGridUrl("")) % 70010 % "visualize").str());
    GeneExpression dataSet;
    MemoryStreamRef stream(archive.data(), static_cast<std::int64_t>(archive.size()));
    ASSERT_TRUE(dataSet.Load(stream, false, atlas));
    EXPECT_EQ(dataSet.GetId(), 70010);
    EXPECT_EQ(dataSet.GetSpace(0), atlas->FindSpace("P56"));
    EXPECT_GT(dataSet.GetExpressors(dataSet.GetSpace(0))->size(), 100u);
    EXPECT_EQ(service.Stop(), 0);
}

}
