#include "TiledImageFixture.h"

#include "atlas/SectionImage.h"
#include "gl/MouseListener.h"
#include "platform/UrlLauncher.h"
#include "scene/tiles/TileCaches.h"
#include "scene/tiles/TiledImage.h"
#include "support/OffscreenFramebuffer.h"
#include "support/RecordingDesktop.h"
#include "support/WindowCoordinates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kPanel = 256;
constexpr int kImageKey = 7;

// The 256 x 256 panel of a pyramid level as the tiles show it: level pixel
// (x0 + x, y0 + y) at panel pixel (x, y), white outside the level. Built
// pixel by pixel from the decoded tile files.
std::vector<std::uint8_t> ExpectedPanel(const fs::path& pyramid, int zoom, int tileSize, int levelWidth,
                                        int levelHeight, int x0, int y0)
{
    std::map<std::pair<int, int>, ImageBuffer> tiles;
    std::vector<std::uint8_t> panel(kPanel * kPanel * 4, 255);
    for (int y = 0; y < kPanel; ++y)
        for (int x = 0; x < kPanel; ++x) {
            const int lx = x0 + x;
            const int ly = y0 + y;
            if (lx < 0 || ly < 0 || lx >= levelWidth || ly >= levelHeight)
                continue;
            const std::pair<int, int> key{lx / tileSize, ly / tileSize};
            auto found = tiles.find(key);
            if (found == tiles.end())
                found = tiles.emplace(key, DecodeJpegFile(pyramid / "TileGroup" /
                                                          (std::to_string(zoom) + "-" + std::to_string(key.first) +
                                                           "-" + std::to_string(key.second) + ".jpg")))
                            .first;
            const ImageBuffer& tile = found->second;
            const int tx = lx % tileSize;
            const int ty = ly % tileSize;
            std::copy_n(&tile.pixels[(ty * tile.width + tx) * 4], 4, &panel[(y * kPanel + x) * 4]);
        }
    return panel;
}

std::vector<std::uint8_t> Pixels(const GLTexture& texture)
{
    return {texture.pixels.begin(), texture.pixels.end()};
}

bool AllWhite(const GLTexture& texture)
{
    return std::all_of(texture.pixels.begin(), texture.pixels.end(), [](std::uint8_t byte) { return byte == 255; });
}

class TiledImagePanel : public TiledImageTest
{
protected:
    std::unique_ptr<TiledImage> MakePanel()
    {
        return std::make_unique<TiledImage>(kPanel, kPanel, &renderer, [this] { return now; });
    }

    // Centred on (500, 400) of the 1000 x 800 section, 1 µm per pixel.
    void ShowRegion(TiledImage& panel, const char* path, float target)
    {
        panel.ShowRegionImage(path, 500, 400, 1000, 800, 0, 1, target, kImageKey, 3, Space(), 0, 0, 1000, 800, "",
                              "", "");
    }

    bool PumpUntilLoaded(const TiledImage& panel)
    {
        return Pump([&] { return panel.GetPendingCount() == 0 && panel.IsOverviewShown(); });
    }

    std::unique_ptr<TiledImage> panel = MakePanel();
};

TEST_F(TiledImagePanel, PanelTexturesHoldTheDecodedTileRegionsByteForByte)
{
    struct Case
    {
        const char* what;
        const char* pyramid;
        float target;
        bool fromProperties;
        bool overlay;
        int zoom, tileSize, factor, tiles;
    };
    const Case cases[] = {
        {"one tile, the window starting left of and above the image", "section256", 8, false, false, 0, 256, 4, 1},
        {"four tiles at full resolution", "section256", 2, false, false, 2, 256, 1, 4},
        {"four tiles, the level's edge inside the panel", "section256", 4, false, false, 1, 256, 2, 4},
        {"tiles of 100 pixels, size and tile size from the properties", "section100", 8, true, false, 2, 100, 4, 6},
        {"with an overlay", "section256", 2, true, true, 2, 256, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t requestsBefore = TileRequests().size();
        SectionImage section;
        section.id = kImageKey;
        section.path = c.pyramid;
        section.expressionPath = c.overlay ? c.pyramid : "";
        if (c.fromProperties) {
            section.width = section.height = 0;
            panel->ShowTiledImage(&section, 3, 500, 400, 0, 1, c.target, Space(), "", "", "");
        } else {
            ShowRegion(*panel, c.pyramid, c.target);
        }
        ASSERT_TRUE(PumpUntilLoaded(*panel));
        EXPECT_TRUE(panel->IsVisible());
        EXPECT_EQ(panel->GetLayout().zoom, c.zoom);
        EXPECT_EQ(panel->GetReceivedCount(), c.tiles * (c.overlay ? 2 : 1));
        const int levelWidth = 1000 / c.factor;
        const int levelHeight = 800 / c.factor;
        const std::vector<std::uint8_t> expected =
            ExpectedPanel(Pyramid(c.pyramid), c.zoom, c.tileSize, levelWidth, levelHeight,
                          500 / c.factor - kPanel / 2, 400 / c.factor - kPanel / 2);
        EXPECT_TRUE(Pixels(panel->GetImageTexture()) == expected);
        if (c.overlay) {
            EXPECT_TRUE(Pixels(panel->GetOverlayTexture()) == expected);
        }
        const ImageBuffer overview = DecodeJpegFile(ZoomifyPyramids() / "overview.jpg");
        EXPECT_TRUE(panel->GetOverviewPixels().pixels == overview.pixels);
        // Every request named an existing tile, with no group number.
        const std::vector<std::string> requests = TileRequests();
        EXPECT_EQ(requests.size() - requestsBefore, (c.fromProperties ? 1u : 0u) + c.tiles * (c.overlay ? 2 : 1));
        for (std::size_t i = requestsBefore; i < requests.size(); ++i)
            EXPECT_NE(requests[i].find(c.fromProperties && i == requestsBefore ? "/ImageProperties.xml"
                                                                                 : "/TileGroup/" + std::to_string(c.zoom) + "-"),
                      std::string::npos)
                << requests[i];
        panel.reset();
        DestroyTileCaches();
        CreateTileCaches();
        panel = MakePanel();
    }
}

TEST_F(TiledImagePanel, CachedTilesArriveBeforeTheShowReturns)
{
    ShowRegion(*panel, "section256", 2);
    ASSERT_TRUE(PumpUntilLoaded(*panel));
    const std::vector<std::uint8_t> loaded = Pixels(panel->GetImageTexture());
    const std::size_t requests = TileRequests().size();

    panel->Clear();
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_TRUE(AllWhite(panel->GetImageTexture()));
    ShowRegion(*panel, "section256", 2);
    EXPECT_EQ(panel->GetPendingCount(), 0);
    EXPECT_EQ(panel->GetReceivedCount(), 4);
    EXPECT_TRUE(panel->IsOverviewShown());
    EXPECT_TRUE(Pixels(panel->GetImageTexture()) == loaded);
    Drain();
    EXPECT_EQ(TileRequests().size(), requests);
}

TEST_F(TiledImagePanel, NothingArrivesAfterTheFetchesAreCancelled)
{
    ShowRegion(*panel, "held", 2);
    ASSERT_TRUE(server.WaitForHeldArrivals(4, 5s));
    panel->Clear();
    const int redraws = renderer.display.GetRedrawRequests();
    server.ReleaseAll();
    Drain();
    EXPECT_EQ(panel->GetReceivedCount(), 0);
    EXPECT_EQ(panel->GetPendingCount(), 0);
    EXPECT_FALSE(panel->IsOverviewShown());
    EXPECT_TRUE(AllWhite(panel->GetImageTexture()));
    EXPECT_EQ(renderer.display.GetRedrawRequests(), redraws);
}

TEST_F(TiledImagePanel, RepaintsAtMostEveryQuarterSecondAndAfterTheLastTile)
{
    ShowRegion(*panel, "held", 2);
    ASSERT_TRUE(Pump([&] { return panel->IsOverviewShown(); }));
    ASSERT_TRUE(server.WaitForHeldArrivals(4, 5s));
    const std::vector<std::string> held = server.HeldArrivals();
    // The first tile comes 0.3 s after the request: its progress and its
    // arrival repaint. The next two come within 0.25 s of that: no repaint.
    // The last always repaints.
    const double times[] = {100.3, 100.4, 100.45, 100.5};
    const int expected[] = {2, 0, 0, 1};
    for (int i = 0; i < 4; ++i) {
        now = times[i];
        const int before = renderer.display.GetRedrawRequests();
        server.Release(held[i]);
        ASSERT_TRUE(Pump([&] { return panel->GetReceivedCount() == i + 1; }));
        EXPECT_EQ(renderer.display.GetRedrawRequests() - before, expected[i]) << "tile " << i;
    }
    EXPECT_EQ(panel->GetPendingCount(), 0);
}

TEST_F(TiledImagePanel, TilesThatDoNotDecodeLeaveTheCache)
{
    // Downloaded: never cached, the panel stays white, the count drops.
    ShowRegion(*panel, "broken", 8);
    ASSERT_TRUE(Pump([&] { return panel->GetPendingCount() == 0; }));
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(ImageTileCache()->Get(kImageKey, 0, 0, 0, &bytes));
    EXPECT_EQ(panel->GetReceivedCount(), 0);
    EXPECT_TRUE(AllWhite(panel->GetImageTexture()));
    EXPECT_EQ(panel->GetNotice(), "The section image could not be loaded from the image server.");
    Drain();

    // Cached: forgotten at once, so the next show downloads the tile.
    const std::string garbage = "not a JPEG either";
    ImageTileCache()->Put(kImageKey, 0, 0, 0, reinterpret_cast<const unsigned char*>(garbage.data()),
                          static_cast<int>(garbage.size()));
    ShowRegion(*panel, "section256", 8);
    EXPECT_FALSE(ImageTileCache()->Get(kImageKey, 0, 0, 0, &bytes));
    EXPECT_EQ(panel->GetPendingCount(), 0);
    ShowRegion(*panel, "section256", 8);
    ASSERT_TRUE(PumpUntilLoaded(*panel));
    EXPECT_EQ(panel->GetReceivedCount(), 1);
    EXPECT_TRUE(ImageTileCache()->Get(kImageKey, 0, 0, 0, &bytes));
}

TEST_F(TiledImagePanel, ATileOrOverviewLargerThanItsBoundIsRefusedFromItsHeader)
{
    // A few bytes whose header claims 8192 x 8192 pixels, as every tile and
    // as the overview: decoded, each would hold the GUI thread for seconds.
    // Refused from the header, they count as failed without a pixel decoded:
    // the panel stays white and says so, and the caches forget them.
    ShowRegion(*panel, "bloated", 2);
    Drain();
    EXPECT_EQ(panel->GetPendingCount(), 0);
    EXPECT_EQ(panel->GetReceivedCount(), 0);
    EXPECT_FALSE(panel->IsOverviewShown());
    EXPECT_TRUE(AllWhite(panel->GetImageTexture()));
    EXPECT_EQ(panel->GetNotice(), "The section image could not be loaded from the image server.");
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(ImageTileCache()->Get(kImageKey, 2, 1, 1, &bytes));
    EXPECT_FALSE(ImageTileCache()->Get(kImageKey, panel->GetLayout().overviewZoom, -1, -1, &bytes));
}

TEST_F(TiledImagePanel, ATileSizeBeyondWhatImageServersUseFailsTheProperties)
{
    SectionImage section;
    section.id = kImageKey;
    section.path = "tilesize1025";
    panel->ShowTiledImage(&section, 3, 500, 400, 0, 1, 8, Space(), "", "", "");
    ASSERT_TRUE(Pump([&] { return !messageBoxes->shown.empty(); }));
    EXPECT_EQ(messageBoxes->shown.back().text, "Unexpected tile size in image properties.");
    EXPECT_EQ(panel->GetPendingCount(), 0);
    Drain();
    const std::vector<std::string> requests = TileRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].find("/ImageProperties.xml"), std::string::npos);

    // The largest tile size is still used.
    section.path = "tilesize1024";
    panel->ShowTiledImage(&section, 3, 500, 400, 0, 1, 8, Space(), "", "", "");
    ASSERT_TRUE(Pump([&] { return TileRequests().size() == 3; }));
    EXPECT_NE(TileRequests()[2].find("/tilesize1024/TileGroup/0-0-0.jpg"), std::string::npos);
    EXPECT_EQ(messageBoxes->shown.size(), 1u);
}

TEST_F(TiledImagePanel, TilesThatCannotBeFetchedAreSaidInThePanel)
{
    const std::string none = "The section image could not be loaded from the image server.";
    const std::string part = "Part of the section image could not be loaded from the image server.";

    // While tiles are held nothing is said; one tile missing is said as part.
    ShowRegion(*panel, "held", 2);
    ASSERT_TRUE(server.WaitForHeldArrivals(4, 5s));
    EXPECT_EQ(panel->GetNotice(), "");
    ShowRegion(*panel, "gappy", 2);
    ASSERT_TRUE(PumpUntilLoaded(*panel));
    EXPECT_EQ(panel->GetReceivedCount(), 3);
    EXPECT_EQ(panel->GetNotice(), part);
    server.ReleaseAll();
    Drain();

    // The service down: every tile fails, and the panel says so on a dark
    // band across its middle instead of staying blank white. Fresh caches
    // hold none of the tiles that arrived.
    panel.reset();
    DestroyTileCaches();
    CreateTileCaches();
    panel = MakePanel();
    server.Stop();
    ShowRegion(*panel, "section256", 2);
    ASSERT_TRUE(Pump([&] { return panel->GetPendingCount() == 0; }));
    EXPECT_EQ(panel->GetReceivedCount(), 0);
    EXPECT_TRUE(AllWhite(panel->GetImageTexture()));
    EXPECT_EQ(panel->GetNotice(), none);
    OffscreenFramebuffer framebuffer(600, 300);
    UseWindowCoordinates(framebuffer);
    panel->Draw(0.5f);
    // Panel pixel (x, y), y upwards, is framebuffer row 299 - y; the band
    // lies below the text, which is centred on the panel.
    const std::vector<std::uint32_t> pixels = framebuffer.ReadPixels();
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(299 - y) * 600 + x]; };
    const std::uint32_t band = at(20, 121);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_LT(static_cast<int>(band >> (8 * channel) & 0xFF), 128) << "channel " << channel;
    // The white text on the white panel shows only where the band lies behind
    // it: every row of the band reaches from the same left end to the same
    // right end inside the panel, also the rows of the text, which leaves
    // light gaps within it.
    auto dark = [](std::uint32_t pixel) { return (pixel & 0x808080u) == 0; };
    int bandRows = 0;
    int textRows = 0;
    int left = -1;
    int right = -1;
    for (int y = 0; y < kPanel; ++y) {
        std::vector<int> darkColumns;
        for (int x = 0; x < kPanel; ++x)
            if (dark(at(x, y)))
                darkColumns.push_back(x);
        if (darkColumns.empty())
            continue;
        if (bandRows++ == 0) {
            left = darkColumns.front();
            right = darkColumns.back();
        }
        EXPECT_EQ(darkColumns.front(), left) << "row " << y;
        EXPECT_EQ(darkColumns.back(), right) << "row " << y;
        textRows += static_cast<int>(darkColumns.size()) < right - left + 1;
    }
    EXPECT_GT(left, 0);
    EXPECT_LT(right, kPanel - 1);
    EXPECT_GT(textRows, 0);

    // A placeholder or a hidden panel says nothing.
    panel->ShowPlaceholder();
    EXPECT_EQ(panel->GetNotice(), "");
    ShowRegion(*panel, "section256", 2);
    ASSERT_TRUE(Pump([&] { return panel->GetPendingCount() == 0; }));
    panel->Clear();
    EXPECT_EQ(panel->GetNotice(), "");
}

TEST_F(TiledImagePanel, AnOverlayTileThatDoesNotDecodeEndsTheWaitForItsImageTile)
{
    // The image tile is held; its overlay tile arrives undecodable. Neither
    // layer can be shown, so the loading ends instead of waiting for ever.
    SectionImage section;
    section.id = kImageKey;
    section.path = "held";
    section.expressionPath = "broken";
    section.width = 1000;
    section.height = 800;
    panel->ShowTiledImage(&section, 3, 500, 400, 0, 1, 8, Space(), "", "", "");
    EXPECT_EQ(panel->GetPendingCount(), 2);
    ASSERT_TRUE(Pump([&] { return panel->GetPendingCount() == 0; }));
    server.ReleaseAll();
    Drain();
    EXPECT_EQ(panel->GetPendingCount(), 0);
    EXPECT_EQ(panel->GetReceivedCount(), 0);
    EXPECT_TRUE(AllWhite(panel->GetImageTexture()));
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(OverlayTileCache()->Get(kImageKey, 0, 0, 0, &bytes));
}

TEST_F(TiledImagePanel, ADoubleClickOpensTheViewerOnlyOnceATileArrived)
{
    auto launcher = std::make_shared<RecordingUrlLauncher>();
    SetUrlLauncher(launcher);
    ShowRegion(*panel, "held", 8);
    ASSERT_TRUE(server.WaitForHeldArrivals(1, 5s));
    EXPECT_FALSE(panel->MouseDoubleClick(MouseButtonLeft, 100, 100, 0, 0));
    EXPECT_FALSE(panel->MouseDown(MouseButtonLeft, 100, 100, 0, 0));
    server.ReleaseAll();
    ASSERT_TRUE(PumpUntilLoaded(*panel));
    EXPECT_FALSE(panel->MouseDoubleClick(MouseButtonRight, 100, 100, 0, 0));
    EXPECT_FALSE(panel->MouseDoubleClick(MouseButtonLeft, 300, 100, 0, 0));
    EXPECT_TRUE(launcher->opened.empty());
    EXPECT_TRUE(panel->MouseDown(MouseButtonLeft, 100, 100, 0, 0));
    EXPECT_TRUE(panel->MouseDoubleClick(MouseButtonLeft, 100, 100, 0, 0));
    ASSERT_EQ(launcher->opened.size(), 1u);
    EXPECT_EQ(launcher->opened[0], server.Url("/atlas/9001/pages/atlasImageViewer?image=7&series=3&x=500&y=400&resolution=4"));
}

TEST_F(TiledImagePanel, PropertiesThatFailOrDescribeNoImage)
{
    SectionImage section;
    section.id = kImageKey;
    section.path = "absent-image";
    panel->ShowTiledImage(&section, 3, 500, 400, 0, 1, 8, Space(), "", "", "");
    ASSERT_TRUE(Pump([&] { return !messageBoxes->shown.empty(); }));
    EXPECT_EQ(messageBoxes->shown.back().text, "Could not complete request. Server returned error 404");
    EXPECT_EQ(panel->GetPendingCount(), 0);

    // A document without sizes: nothing is fetched and the panel hides.
    ShowRegion(*panel, "section256", 8);
    ASSERT_TRUE(PumpUntilLoaded(*panel));
    EXPECT_TRUE(panel->IsVisible());
    const std::size_t requests = TileRequests().size();
    section.path = "broken";
    panel->ShowTiledImage(&section, 3, 500, 400, 0, 1, 8, Space(), "", "", "");
    ASSERT_TRUE(Pump([&] { return TileRequests().size() == requests + 1; }));
    Drain();
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_EQ(TileRequests().size(), requests + 1);
    EXPECT_EQ(messageBoxes->shown.size(), 1u);
}

TEST_F(TiledImagePanel, DrawsTheImageTheFrameAndTheOverview)
{
    ShowRegion(*panel, "section256", 8);
    ASSERT_TRUE(PumpUntilLoaded(*panel));
    OffscreenFramebuffer framebuffer(600, 300);
    UseWindowCoordinates(framebuffer);
    glEnable(GL_BLEND);
    panel->Draw(0.5f);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const std::vector<std::uint32_t> pixels = framebuffer.ReadPixels();
    // Panel pixel (x, y), y from the top, is framebuffer row 44 + y.
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * 600 + x]; };
    auto rgb = [](std::uint32_t pixel) { return pixel & 0xFFFFFFu; };
    const GLTexture& texture = panel->GetImageTexture();
    for (auto [x, y] : {std::pair{100, 100}, std::pair{40, 200}}) {
        const std::uint8_t* bgra = &texture.pixels[(y * kPanel + x) * 4];
        EXPECT_EQ(rgb(at(x, 44 + y)), bgra[2] | bgra[1] << 8 | bgra[0] << 16u) << x << "," << y;
    }
    EXPECT_EQ(panel->GetNotice(), "");
    // The cyan frame along the bottom, no progress blocks, the overview box.
    EXPECT_EQ(rgb(at(128, 299)), 0xFFFF00u);
    EXPECT_NE(rgb(at(20, 295)), 0x00FF00u);
    EXPECT_NE(rgb(at(kPanel + 3, 297)), 0u);
    glDisable(GL_BLEND);

    panel->ShowPlaceholder();
    UseWindowCoordinates(framebuffer);
    panel->Draw(0.5f);
    const std::uint32_t grey = framebuffer.ReadPixels()[(44 + 100) * 600 + 100];
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(static_cast<int>(grey >> (8 * channel) & 0xFF), 128, 1);
}

}
