/*
 * Drives one coronal section end to end against the running service. The test installs the atlas,
 * finds the section nearest the middle of its space, and then fetches that section's image
 * properties, one tile, a tile that does not exist and an overview region. Each listener below
 * also derives from Ending, so its completion callbacks set the flags that Await pumps the event
 * loop for. Every request is started, then awaited, before its result is read. One tile fetcher
 * serves three requests in turn, and its bytes are read after each one ends.
 */
#include "ServiceTest.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/SectionImage.h"
#include "core/ImageBuffer.h"
#include "core/JpegCodec.h"
#include "scene/tiles/ZoomifyInfoCompletionListener.h"
#include "scene/tiles/ZoomifyInfoFetcher.h"
#include "scene/tiles/ZoomifyTileCompletionListener.h"
#include "scene/tiles/ZoomifyTileFetcher.h"

#include <boost/format.hpp>

#include <memory>

namespace {

// Turns the properties fetcher's two outcomes into Succeed or Fail; the fetcher pointer is not
// needed because each listener waits on a single request.
class InfoEnd : public ZoomifyInfoCompletionListener, public Ending
{
public:
    void InfoReceived(ZoomifyInfoFetcher*) override { Succeed(); }
    void InfoFailed(ZoomifyInfoFetcher*, const std::string& text) override { Fail(text); }
};

class TileEnd : public ZoomifyTileCompletionListener, public Ending
{
public:
    void TileReceived(ZoomifyTileFetcher*) override { Succeed(); }
    void TileFailed(ZoomifyTileFetcher*, const std::string& text) override { Fail(text); }
    // Progress reports are dropped; Await only needs the end of the transfer.
    void TileProgress(ZoomifyTileFetcher*, int) override {}
};

class SectionImageFlowTest : public ServiceTest
{
};

TEST_F(SectionImageFlowTest, CoronalSectionOfTheMouseAtlasHasPropertiesTilesAndRegions)
{
    Atlas* atlas = Install(378);
    ASSERT_NE(atlas, nullptr);
    AtlasSpace* space = atlas->FindSpace("P56");
    ASSERT_NE(space, nullptr);
    ASSERT_TRUE(space->HasCoronalImages());
    const unsigned* size = space->GetDimensions();
    const float* spacing = space->GetViewVolumeSpacing();
    int series = 0;
    float u = 0;
    float v = 0;
    // The query point is the centre of the view volume in physical units, each axis being its
    // voxel count times its spacing, halved. FindCoronalImage fills series, u and v, but this test
    // does not check them.
    SectionImage* section = space->FindCoronalImage(size[0] * spacing[0] / 2, size[1] * spacing[1] / 2,
                                                    size[2] * spacing[2] / 2, &series, &u, &v);
    ASSERT_NE(section, nullptr);

    // As the section panel does: the image's base address, its properties,
    // then the top left tile of the coarsest level.
    std::string base = (boost::format(atlas->GetImageTileUrl("")) % section->path).str();
    InfoEnd info;
    // The base address comes from the atlas's tile URL, used as a boost::format with the section's
    // path as its one argument. The properties file and every tile request share this base.
    ZoomifyInfoFetcher properties(base + "/ImageProperties.xml", &info);
    ASSERT_TRUE(Await(info)) << info.message;
    EXPECT_EQ(properties.GetTileSize(), 256);
    EXPECT_GT(properties.GetWidth(), 0);
    EXPECT_GT(properties.GetHeight(), 0);
    EXPECT_GE(properties.GetTileCount(), 1);

    TileEnd tile;
    ZoomifyTileFetcher fetcher(nullptr);
    // The fetched bytes stay on the fetcher, where GetData and GetDataSize read them below, until
    // its next fetch replaces them.
    fetcher.FetchTile(base, nullptr, &tile, 1, 0, 0, 0, nullptr, 0);
    ASSERT_TRUE(Await(tile)) << tile.message;
    ImageBuffer decoded;
    ASSERT_TRUE(DecodeJpeg(fetcher.GetData(), fetcher.GetDataSize(), &decoded));
    EXPECT_GT(decoded.width, 0);
    // A decoded tile is at most 256 pixels on a side, the tile size the properties reported, and
    // it may be smaller at the image's edge.
    EXPECT_LE(decoded.width, 256);
    EXPECT_GT(decoded.height, 0);
    EXPECT_LE(decoded.height, 256);

    // A tile outside the image is refused.
    TileEnd outside;
    // This call differs from the first fetch only in passing 99 in place of a 0. The service
    // answers with a 404, which reaches TileFailed, and so the 404 shows up in the message.
    fetcher.FetchTile(base, nullptr, &outside, 1, 0, 99, 0, nullptr, 0);
    EXPECT_FALSE(Await(outside));
    EXPECT_NE(outside.message.find("404"), std::string::npos) << outside.message;

    // The overview: a region of the coarsest level from the image service,
    // in the size asked for.
    std::string region = (boost::format(atlas->GetImageServiceUrl("")) %
                          (section->path + "&zoom=0&top=0&left=0&width=40&height=30")).str();
    TileEnd overview;
    // The query appended to the path before formatting asks for zoom 0, offset 0,0 and a 40 by 30
    // size, and FetchRegion delivers the reply through the same fetcher.
    fetcher.FetchRegion(region, nullptr, &overview, 1, 0, nullptr, 2);
    ASSERT_TRUE(Await(overview)) << overview.message;
    ASSERT_TRUE(DecodeJpeg(fetcher.GetData(), fetcher.GetDataSize(), &decoded));
    // The overview must come back at exactly the 40 by 30 pixels named in its query.
    EXPECT_EQ(decoded.width, 40);
    EXPECT_EQ(decoded.height, 30);
}

}
