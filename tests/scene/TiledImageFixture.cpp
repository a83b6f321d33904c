/*
 * Sets up tiled image tests. It builds zoomify pyramids and a demo atlas once per cache folder,
 * serves their tiles and an overview image from a local HTTP test server, and points a copy of the
 * atlas at that server. The constructor resets process state, installs the GUI loop as main
 * dispatcher and sets the message boxes, then registers handlers and starts the server before the
 * atlas is opened. The destructor releases held requests and waits for network workers before
 * dropping the atlas.
 */
#include "TiledImageFixture.h"

#include "core/JpegCodec.h"
#include "core/NetworkQueue.h"
#include "core/ThreadCall.h"
#include "platform/MessageBoxes.h"
#include "scene/TileCaches.h"
#include "support/Fixtures.h"
#include "support/ProcessState.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A placeholder host that make-demo-atlas writes into Info.xml and the constructor replaces with
// the test server's URL.
constexpr const char* kServiceBase = "http://service.invalid";

std::string ReadFile(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        throw std::runtime_error("cannot read " + file.string());
    // Reads the whole file as raw bytes.
    return {std::istreambuf_iterator<char>(stream), {}};
}

void WriteFile(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

void MakeFixtures(const fs::path& out)
{
    // Either tool exiting with a non-zero code ends fixture building with an exception.
    if (RunFixtureScript("make_zoomify_pyramids.py", {(out / "pyramids").string()}) != 0)
        throw std::runtime_error("make_zoomify_pyramids.py failed");
    if (RunProgram({(fs::path(CORVANE_TEST_SOURCE_DIR) / "../tools/make-demo-atlas").string(), "--out",
                    (out / "atlas").string(), "--service-base", kServiceBase}) != 0)
        throw std::runtime_error("make-demo-atlas failed");
}

}

const fs::path& TiledImageFixtures()
{
    // Made in a folder of this process's own and renamed into place, so
    // tests running side by side never see half a fixture.
    static const fs::path made = [] {
        // An existing cache is used as it is, since only a finished build is renamed to this path.
        const fs::path cache = fs::current_path() / "fixture-cache" / "tiled-image-1";
        if (fs::exists(cache))
            return cache;
        fs::create_directories(cache.parent_path());
        // The process id suffix keeps builders running side by side apart, for example
        // tiled-image-1.1234.
        const fs::path building = cache.string() + "." + std::to_string(getpid());
        fs::remove_all(building);
        MakeFixtures(building);
        std::error_code error;
        // If another process renamed its build into place first, this rename fails, this copy is
        // discarded and the other's cache is used.
        fs::rename(building, cache, error);
        if (error)
            fs::remove_all(building);
        return cache;
    }();
    return made;
}

ImageBuffer DecodeJpegFile(const fs::path& file)
{
    const std::string bytes = ReadFile(file);
    ImageBuffer image;
    DecodeJpeg(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), &image);
    return image;
}

TiledImageTest::TiledImageTest()
{
    ResetProcessState();
    CreateTileCaches();
    ThreadCall::SetMainDispatcher(guiLoop);
    SetMessageBoxes(messageBoxes);
    const fs::path fixtures = TiledImageFixtures();

    auto& handlers = server.Handlers();
    handlers.Get(R"(/atlas/9001/zoomify/(section256|section100|held|broken)/(.*))",
                 [this](const httplib::Request& request, httplib::Response& response) {
                     // Group 1 names the pyramid and group 2 the tile path inside it.
                     const std::string name = request.matches[1];
                     const std::string file = request.matches[2];
                     {
                         std::lock_guard<std::mutex> lock(mutex);
                         // Each tile request is logged under the mutex before it is answered,
                         // since the server calls handlers from its own threads.
                         tileRequests.push_back(request.target);
                     }
                     if (name == "broken") {
                         response.set_content("these bytes are no JPEG", "image/jpeg");
                         return;
                     }
                     // A held request waits in the server until it is released, then is answered
                     // from section256's tiles.
                     if (name == "held")
                         server.Hold(file);
                     const fs::path path = Pyramid(name == "held" ? "section256" : name) / file;
                     // A tile missing from the pyramid is answered with 404.
                     if (!fs::exists(path)) {
                         response.status = 404;
                         return;
                     }
                     response.set_content(ReadFile(path), "image/jpeg");
                 });
    handlers.Get("/atlas/9001/imageservice", [fixtures](const httplib::Request&, httplib::Response& response) {
        response.set_content(ReadFile(fixtures / "pyramids" / "overview.jpg"), "image/jpeg");
    });
    server.Start();

    fs::copy(fixtures / "atlas" / "Atlases" / "Demo Brain", folder / "Demo Brain", fs::copy_options::recursive);
    const fs::path info = folder / "Demo Brain" / "Info.xml";
    std::string text = ReadFile(info);
    const std::string base = server.Url("");
    // Replaces every occurrence, resuming the search at the position just replaced.
    for (auto at = text.find(kServiceBase); at != std::string::npos; at = text.find(kServiceBase, at))
        text.replace(at, std::string(kServiceBase).size(), base);
    WriteFile(info, text);
    atlas = std::make_unique<Atlas>((folder / "Demo Brain").string());
}

TiledImageTest::~TiledImageTest()
{
    // Held requests are released first, so network workers can finish within the five second
    // shutdown.
    server.ReleaseAll();
    EXPECT_TRUE(NetworkQueue::Instance()->ShutDown(5s));
    atlas.reset();
    ResetProcessState();
}

AtlasSpace* TiledImageTest::Space() const
{
    return atlas->GetSpace(0);
}

bool TiledImageTest::Pump(const std::function<bool()>& done)
{
    return guiLoop->PumpUntil(done, 5s);
}

void TiledImageTest::Drain()
{
    // Waits until no network worker is left, then pumps once more to run whatever they posted.
    ASSERT_TRUE(guiLoop->PumpUntil([] { return NetworkQueue::Instance()->GetWorkerCount() == 0; }, 5s));
    guiLoop->Pump();
}

std::vector<std::string> TiledImageTest::TileRequests() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return tileRequests;
}

fs::path TiledImageTest::Pyramid(const std::string& name)
{
    // Goes through TiledImageFixtures, so the fixtures are built on first use if needed.
    return TiledImageFixtures() / "pyramids" / name;
}
