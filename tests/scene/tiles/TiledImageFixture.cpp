/*
 * Builds the tiled-image fixture: a loopback HTTP server whose handlers serve pyramid tiles and
 * overview images, with faults chosen by the path's name, and a copy of the demo atlas pointed at
 * it. The constructor resets process state, creates the tile caches and routes main-thread calls
 * to the pumped GUI loop before the server starts. The destructor releases held requests and waits
 * for the network queue to shut down before dropping the atlas. Tile request targets are recorded
 * under a mutex, as the handlers run on the server's threads while the test reads them.
 */
#include "TiledImageFixture.h"

#include "core/JpegCodec.h"
#include "core/NetworkQueue.h"
#include "core/ThreadCall.h"
#include "platform/MessageBoxes.h"
#include "scene/tiles/TileCaches.h"
#include "support/ProcessState.h"
#include "support/SharedFixtures.h"

#include <chrono>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path ZoomifyPyramids()
{
    // The pyramids are made by a fixture script in a shared folder.
    return SharedFixtureFolder("make_zoomify_pyramids.py", {"{out}"});
}

ImageBuffer DecodeJpegFile(const fs::path& file)
{
    const std::string bytes = ReadWholeFile(file);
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

    auto& handlers = server.Handlers();
    // The first group picks the behaviour and the second is the file inside the pyramid.
    handlers.Get(R"(/atlas/9001/zoomify/(section256|section100|held|broken|gappy|bloated|tilesize\d+)/(.*))",
                 [this](const httplib::Request& request, httplib::Response& response) {
                     const std::string name = request.matches[1];
                     const std::string file = request.matches[2];
                     {
                         // Recorded before any branch, so fault and missing tiles count as
                         // requests too.
                         std::lock_guard<std::mutex> lock(mutex);
                         tileRequests.push_back(request.target);
                     }
                     if (name == "broken") {
                         response.set_content("these bytes are no JPEG", "image/jpeg");
                         return;
                     }
                     if (name == "bloated") {
                         response.set_content(ReadWholeFile(ZoomifyPyramids() / "bloated.jpg"), "image/jpeg");
                         return;
                     }
                     if (name.starts_with("tilesize")) {
                         // The size follows the 8-character prefix, so tilesize300 gives
                         // TILESIZE="300"; only the properties file exists and every tile is a
                         // 404.
                         const std::string properties = R"(<IMAGE_PROPERTIES WIDTH="1000" HEIGHT="800" TILESIZE=")" +
                                                        name.substr(8) + R"(" />)";
                         if (file == "ImageProperties.xml")
                             response.set_content(properties, "text/xml");
                         else
                             response.status = 404;
                         return;
                     }
                     if (name == "held")
                         server.Hold(file);
                     // held and gappy both read the 256 pyramid's files.
                     const bool section256 = name == "held" || name == "gappy";
                     const fs::path path = Pyramid(section256 ? "section256" : name) / file;
                     // A missing file, and gappy's tile 2-1-1, give 404.
                     if (!fs::exists(path) || (name == "gappy" && file == "TileGroup/2-1-1.jpg")) {
                         response.status = 404;
                         return;
                     }
                     response.set_content(ReadWholeFile(path), "image/jpeg");
                 });
    handlers.Get("/atlas/9001/imageservice", [](const httplib::Request& request, httplib::Response& response) {
        // Any region request whose target contains bloated gets the bloated image; all others get
        // the overview.
        const bool bloated = request.target.find("bloated") != std::string::npos;
        response.set_content(ReadWholeFile(ZoomifyPyramids() / (bloated ? "bloated.jpg" : "overview.jpg")),
                             "image/jpeg");
    });
    // Started only after every handler is registered.
    server.Start();

    atlas = std::make_unique<Atlas>(CopyDemoAtlasServedAt(folder.Path(), server.Url("")).string());
}

TiledImageTest::~TiledImageTest()
{
    // Held requests are let go first, or their transfers could keep the network queue from
    // shutting down within five seconds.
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
    // Waits up to 60 seconds for done.
    return guiLoop->PumpUntil(done, 60s);
}

void TiledImageTest::Drain()
{
    // Waits until no network worker runs, then one more pump delivers what the last workers
    // posted.
    ASSERT_TRUE(guiLoop->PumpUntil([] { return NetworkQueue::Instance()->GetWorkerCount() == 0; }, 60s));
    guiLoop->Pump();
}

std::vector<std::string> TiledImageTest::TileRequests() const
{
    std::lock_guard<std::mutex> lock(mutex);
    // A copy taken under the lock, so the caller can read it while handlers keep recording.
    return tileRequests;
}

fs::path TiledImageTest::Pyramid(const std::string& name)
{
    return ZoomifyPyramids() / name;
}
