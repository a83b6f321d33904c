/*
 * Checks how a 0..1 seed point becomes the integer grid seed sent to the Vantor service, how the
 * service URLs and the table of value ranges are formed, and how a VantorRenderer drives its
 * transfers. The fixture scripts every transfer: a test calls RequestSeed, reads the URL the layer
 * opened, then plays the service by calling DownloadComplete or DownloadFailed on the listener
 * that transfer recorded. The recording volume's log and the renderer's redraw count show what the
 * layer then displayed. A request must come before any answer, since Last() reads the newest
 * opened transfer.
 */
#include "SeedOverlayFixture.h"

#include "atlas/AtlasSpace.h"
#include "scene/overlays/SeedVoxel.h"
#include "scene/overlays/VantorUrl.h"
#include "scene/overlays/VantorValueRanges.h"

#include <boost/format.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

TEST(SeedVoxel, TruncatesOrRoundsTheVoxelThenTruncatesItsPosition)
{
    const unsigned grid[3] = {132, 80, 114};
    const float spacing[3] = {100, 100, 100};
    struct Case { float point[3]; bool rounded; bool ok; unsigned seed[3]; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The seed is the voxel index times the spacing: 0.5 x 132 = 66, times 100 = 6600, and 0.25 x
    // 80 = 20 gives 2000; 1.0 x 114 = 114 gives 11400, so the upper bound 1 is accepted.
    const Case cases[] = {
        {{0.5f, 0.25f, 1.0f}, false, true, {6600, 2000, 11400}},
        {{0, 0, 0}, false, true, {0, 0, 0}},
        // 132 x 0.999 = 131.87: truncated to 131, rounded to 132.
        {{0.999f, 0.999f, 0.999f}, false, true, {13100, 7900, 11300}},
        {{0.999f, 0.999f, 0.999f}, true, true, {13200, 8000, 11400}},
        // Outside 0..1, the model's unset seed among them, asks for nothing.
        {{-1, -1, -1}, false, false, {}},
        {{0.5f, -0.001f, 0.5f}, true, false, {}},
        {{0.5f, 0.5f, 1.001f}, false, false, {}},
        {{nan, 0.5f, 0.5f}, false, false, {}},
    };
    for (const Case& c : cases) {
        const unsigned untouched[3] = {7, 7, 7};
        // The output starts as 7s so a refused point can be seen to leave it untouched.
        unsigned seed[3] = {7, 7, 7};
        ASSERT_EQ(ComputeGridSeed(c.point, grid, spacing, c.rounded, seed), c.ok)
            << c.point[0] << " " << c.point[1] << " " << c.point[2];
        // A refused point must keep the 7s, and an accepted one must write exactly the expected
        // seed.
        const unsigned* expected = c.ok ? c.seed : untouched;
        EXPECT_EQ(std::vector<unsigned>(seed, seed + 3), std::vector<unsigned>(expected, expected + 3))
            << c.point[0] << " " << c.point[1] << " " << c.point[2];
    }

    // A position no 32-bit number holds is refused rather than wrapped.
    const float huge[3] = {1e9f, 100, 100};
    const float point[3] = {1, 1, 1};
    unsigned seed[3];
    // With 1 on the first axis the position is 132 x 1e9, far above the largest unsigned 32-bit
    // value of about 4.29e9.
    EXPECT_FALSE(ComputeGridSeed(point, grid, huge, false, seed));
}

TEST(VantorUrl, NamesTheSpacesAndTheSeedByAtlas)
{
    const unsigned seed[3] = {6600, 2000, 11400};
    const unsigned waxholm[3] = {6600, 4000, 5800};
    struct Case { int atlas; const char* seedSpace; const char* viewSpace; const unsigned* seed; const char* url; };
    // The atlas decides which spaces may pair: for 350 a P56 space on either side gives an empty
    // URL, and otherwise the seed space names the data path and the view space the age. The 50000
    // row uses its own seed and writes P56 for both, whatever names it is given; 35100 and 9001
    // give no URL.
    const Case cases[] = {
        {310, "P56", "P56", seed, "http://h/a/Vantor/data/P56/download?seed=6600,2000,11400&age=P56"},
        {378, "P56", "P28", seed, "http://h/a/Vantor/data/P56/download?seed=6600,2000,11400&age=P28"},
        {350, "E13.5", "P4", seed, "http://h/a/Vantor/data/E13.5/download?seed=6600,2000,11400&age=P4"},
        {350, "P56", "P4", seed, ""},
        {350, "E13.5", "P56", seed, ""},
        {50000, "Waxholm", "Waxholm", waxholm, "http://h/a/Vantor/data/P56/download?seed=6600,4000,5800&age=P56"},
        {35100, "P56", "P56", seed, ""},
        {9001, "P56", "P56", seed, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeVantorUrl(c.atlas, "http://h/a", c.seedSpace, c.viewSpace, c.seed), c.url) << c.atlas;

    // The projection map URL puts the seed space in the path, the view space in seedAge and the
    // seed in seedPoint.
    EXPECT_EQ(MakeProjectionMapUrl("http://h/p", "P56", "P28", seed),
              "http://h/p/data/P56/projection_map/target?seedPoint=6600,2000,11400&seedAge=P28");
}

TEST(VantorValueRanges, HoldEightSpacesByEightAndNothingBeyond)
{
    struct Case { int seedSpace, viewSpace; bool found; double low, high; };
    // Rows are seed spaces and columns view spaces, both 0..7; the table is not symmetric, as
    // (0,1) and (1,0) share the high value but not the low one. Indices outside 0..7 return false
    // and must leave both outputs at the 0 they were set to, which the checks after the call
    // confirm.
    const Case cases[] = {
        {0, 0, true, 0.245418, 1.0},
        {0, 1, true, 0.195685, 0.824655},
        {1, 0, true, 0.303853, 0.824655},
        {5, 4, true, 0.456104, 0.800276},
        {7, 7, true, 0.681426, 1.0},
        {8, 0, false, 0, 0},
        {0, 8, false, 0, 0},
        {-1, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        double low = 0;
        double high = 0;
        ASSERT_EQ(FindVantorValueRange(c.seedSpace, c.viewSpace, &low, &high), c.found)
            << c.seedSpace << " " << c.viewSpace;
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(high, c.high);
    }
}

// Atlas 350 with its four spaces; the scene shows "E18.5".
class DevelopingAtlasSeedTest : public SeedOverlayTest
{
protected:
    void SetUp() override
    {
        // The service base given here, followed by /atlas/350, becomes the base of every Vantor
        // URL the layer opens.
        Open({"--demo-atlas", "350", "--service-base", "http://127.0.0.1:9/base"}, "E18.5");
        layer = MakeCorrelationLayer();
    }

    void Request(float x, float y, float z)
    {
        const float point[3] = {x, y, z};
        // What RequestSeed does depends on the model's seed and its space (set through SetSeed),
        // the scene's visibility and the pair of spaces.
        layer->RequestSeed(point);
    }

    std::unique_ptr<VantorRenderer> layer;
};

TEST_F(DevelopingAtlasSeedTest, AsksOnceForEachNewSeedAndCancelsTheRequestItReplaces)
{
    SetSeed("E13.5", 0.5f, 0.5f, 0.5f);
    const unsigned* grid = atlas->FindSpace("E13.5")->GetDimensions();
    const float spacing = atlas->FindSpace("E13.5")->GetViewVolumeSpacing()[0];
    Request(0.5f, 0.5f, 0.5f);
    Request(0.5f, 0.5f, 0.5f);
    ASSERT_EQ(transfers.opened.size(), 1u) << "the same seed twice asks once";
    // Integer division grid / 2 equals 0.5 x grid truncated for odd sizes too: 0.5 x 27 = 13.5
    // truncates to 13 = 27 / 2.
    const unsigned expected[3] = {static_cast<unsigned>(grid[0] / 2 * spacing),
                                  static_cast<unsigned>(grid[1] / 2 * spacing),
                                  static_cast<unsigned>(grid[2] / 2 * spacing)};
    // Seed space E13.5 comes from the model, view space E18.5 from the scene.
    EXPECT_EQ(transfers.Last().url, MakeVantorUrl(350, "http://127.0.0.1:9/base/atlas/350", "E13.5", "E18.5",
                                                  expected));
    EXPECT_EQ(std::vector<unsigned>(layer->GetSeed(), layer->GetSeed() + 3),
              std::vector<unsigned>(expected, expected + 3));
    // Until an answer or failure arrives the layer counts as requesting.
    EXPECT_TRUE(layer->IsRequesting());

    // A different point opens a second transfer and cancels the first.
    Request(0.1f, 0.5f, 0.5f);
    ASSERT_EQ(transfers.opened.size(), 2u);
    EXPECT_TRUE(transfers.opened[0]->cancelled) << "a late answer for the old seed never arrives";
    EXPECT_FALSE(transfers.opened[1]->cancelled);

    // Nothing is asked for a hidden view, a point outside the space (the
    // unset seed) or without a seed space.
    scene->visible = false;
    Request(0.9f, 0.5f, 0.5f);
    scene->visible = true;
    Request(-1, -1, -1);
    const float elsewhere[3] = {0.9f, 0.5f, 0.5f};
    // A model seed with a null space leaves the layer no seed space, so even a new point asks
    // nothing.
    model->SetSeed(elsewhere, nullptr, false);
    Request(0.9f, 0.5f, 0.5f);
    // None of the three refused requests opened a transfer or cancelled the running one.
    EXPECT_EQ(transfers.opened.size(), 2u);
    EXPECT_FALSE(transfers.opened[1]->cancelled);

    // Destroying the layer cancels its outstanding transfer.
    layer.reset();
    EXPECT_TRUE(transfers.opened[1]->cancelled) << "no answer reaches a destroyed layer";
}

TEST_F(DevelopingAtlasSeedTest, TheP56SpaceAsksNothingEitherWay)
{
    SetSeed("P56", 0.5f, 0.5f, 0.5f);
    // With the seed in P56 and the view in E18.5 the atlas 350 URL is empty, so no transfer is
    // opened.
    Request(0.5f, 0.5f, 0.5f);
    EXPECT_TRUE(transfers.opened.empty());

    // A scene of P56 and a fresh layer on it put P56 on the view side instead.
    scene = std::make_unique<HideableSpaceScene>(renderer.get(), atlas->FindSpace("P56"));
    layer = MakeCorrelationLayer();
    SetSeed("E13.5", 0.5f, 0.5f, 0.5f);
    Request(0.5f, 0.5f, 0.5f);
    EXPECT_TRUE(transfers.opened.empty());
    // GetSeed still reads 0 because no transfer started.
    EXPECT_EQ(layer->GetSeed()[0], 0u) << "the seed is kept only for a request that started";
}

TEST_F(DevelopingAtlasSeedTest, ARequestThatCannotStartLeavesTheSeedToBeAskedAgain)
{
    SetSeed("E13.5", 0.5f, 0.5f, 0.5f);
    // An opener returning null stands for a transfer that could not be opened; RequestSeed must
    // then throw rather than fail quietly.
    layer->SetTransferOpener([](const std::string&, NetEventListener*, bool) -> NetFile* { return nullptr; });
    try {
        Request(0.5f, 0.5f, 0.5f);
        ADD_FAILURE() << "no transfer, no silence";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Could not connect to Vantor server.");
    }
    layer->SetTransferOpener(transfers.Opener());
    // The same seed opens a transfer now, so the refused request did not record it as already
    // asked.
    Request(0.5f, 0.5f, 0.5f);
    EXPECT_EQ(transfers.opened.size(), 1u);
}

TEST_F(DevelopingAtlasSeedTest, AReceivedVolumeIsShownInTheRangeOfItsSpaces)
{
    SetSeed("E13.5", 0.5f, 0.5f, 0.5f);
    Request(0.5f, 0.5f, 0.5f);
    const unsigned* grid = space->GetDimensions();
    // right.zip, made for the view space's grid, is accepted: the request ends and the renderer
    // redraws once.
    const std::string archive = Archive(grid, "right.zip");
    const int redraws = renderer->redraws;
    transfers.Last().listener->DownloadComplete(reinterpret_cast<const unsigned char*>(archive.data()),
                                                static_cast<int>(archive.size()));
    EXPECT_FALSE(layer->IsRequesting());
    EXPECT_EQ(renderer->redraws, redraws + 1);

    // Seed space 0, view space 1: 0.195685 x 0.9 .. 0.824655 x 1.1; the
    // window 0..255 goes onto that range.
    EXPECT_FLOAT_EQ(layer->GetValueMinimum(), 0.1761165f);
    EXPECT_FLOAT_EQ(layer->GetValueMaximum(), 0.9071205f);
    const std::string size = (boost::format("%1%x%2%x%3%") % grid[0] % grid[1] % grid[2]).str();
    ASSERT_EQ(volumeLog, (std::vector<std::string>{"window 44 231 0 255",
                                                   "volume " + size + " spacing 400 400 400 scale 1 replace"}));
    const std::size_t count = volume->values.size();
    // The expected values are computed in double, then cast to float, so they compare exactly with
    // what the volume received.
    EXPECT_EQ(volume->values[1], static_cast<float>(1.0 / count));
    EXPECT_EQ(volume->values[count - 1], static_cast<float>(static_cast<double>(count - 1) / count));

    // The user's threshold goes through the same range.
    volumeLog.clear();
    // 128/255 of the range is 0.1761165 + 0.502 x 0.731004 = 0.54305, times 255 = 138.5, giving
    // 138; 255 gives 231 as before, and the output bounds 10 and 200 pass through unchanged.
    layer->SetDisplayWindow(128, 255, 10, 200);
    EXPECT_EQ(volumeLog, std::vector<std::string>{"window 138 231 10 200"});
}

TEST_F(DevelopingAtlasSeedTest, TheFirstSpacesWithThemselvesMapTheFullWindowOntoTheUpperRange)
{
    // Seed and view both E13.5 pick table entry (0,0): 0.245418 x 0.9 = 0.2208762, and 1.0 x 1.1
    // is capped at 1.0, so the window runs from 0.2208762 x 255 = 56.3, truncated to 56, up to
    // 255.
    scene = std::make_unique<HideableSpaceScene>(renderer.get(), atlas->FindSpace("E13.5"));
    layer = MakeCorrelationLayer();
    SetSeed("E13.5", 0.5f, 0.5f, 0.5f);
    Request(0.5f, 0.5f, 0.5f);
    const std::string archive = Archive(atlas->FindSpace("E13.5")->GetDimensions(), "stored.zip");
    transfers.Last().listener->DownloadComplete(reinterpret_cast<const unsigned char*>(archive.data()),
                                                static_cast<int>(archive.size()));
    EXPECT_FLOAT_EQ(layer->GetValueMinimum(), 0.2208762f);
    EXPECT_EQ(layer->GetValueMaximum(), 1.0f) << "1.1 capped";
    ASSERT_FALSE(volumeLog.empty());
    EXPECT_EQ(volumeLog.front(), "window 56 255 0 255");
}

TEST_F(DevelopingAtlasSeedTest, BadArchivesAndFailedTransfersChangeNothing)
{
    SetSeed("E13.5", 0.5f, 0.5f, 0.5f);
    const unsigned* grid = space->GetDimensions();
    // Each of these archives, though made for the right grid, is rejected: no volume, no redraw,
    // yet the request still ends.
    for (const char* name : {"wrong.zip", "first.zip", "none.zip"}) {
        Request(0.5f, 0.5f, 0.5f);
        const std::string archive = Archive(grid, name);
        const int redraws = renderer->redraws;
        transfers.Last().listener->DownloadComplete(reinterpret_cast<const unsigned char*>(archive.data()),
                                                    static_cast<int>(archive.size()));
        EXPECT_TRUE(volumeLog.empty()) << name;
        EXPECT_EQ(renderer->redraws, redraws) << name;
        EXPECT_FALSE(layer->IsRequesting()) << name;
        // Ask again for the same point by asking elsewhere first.
        Request(0.1f, 0.1f, 0.1f);
    }
    // The newest transfer is now the one for 0.1, 0.1, 0.1; bytes that are no archive, and then
    // null with length 0, must show nothing.
    const unsigned char garbage[] = "not a zip archive at all";
    transfers.Last().listener->DownloadComplete(garbage, sizeof garbage);
    transfers.Last().listener->DownloadComplete(nullptr, 0);
    EXPECT_TRUE(volumeLog.empty());

    Request(0.5f, 0.5f, 0.5f);
    const int redraws = renderer->redraws;
    // A failed transfer ends the request and redraws once, yet sets no volume.
    transfers.Last().listener->DownloadFailed("Connection refused");
    EXPECT_FALSE(layer->IsRequesting());
    EXPECT_EQ(renderer->redraws, redraws + 1);
    EXPECT_TRUE(volumeLog.empty());
}

TEST(SeedCorrelationLayer, NeedsASpace)
{
    FakeSceneRenderer renderer(10, 10, nullptr);
    FakeSpaceScene scene(&renderer, nullptr);
    try {
        // A scene without a space makes the constructor throw invalid_argument.
        VantorRenderer layer(&scene, nullptr);
        ADD_FAILURE();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Atlas space required for Vantor renderer");
    }
}

// Atlas 350 with nine spaces: the last lies beyond the table of ranges.
class ManySpacesSeedTest : public SeedOverlayTest
{
};

TEST_F(ManySpacesSeedTest, SpacesBeyondTheTableKeepTheFullRange)
{
    // Nine spaces with the view in Reference9, index 8, lie outside the 8 x 8 table, while seed
    // space Reference2 still names the data path.
    Open({"--id", "350", "--spaces", "9", "--service-base", "http://127.0.0.1:9/base"}, "Reference9");
    auto layer = MakeCorrelationLayer();
    SetSeed("Reference2", 0.5f, 0.5f, 0.5f);
    const float point[3] = {0.5f, 0.5f, 0.5f};
    layer->RequestSeed(point);
    ASSERT_EQ(transfers.opened.size(), 1u);
    EXPECT_NE(transfers.Last().url.find("/Vantor/data/Reference2/download?seed="), std::string::npos);
    EXPECT_NE(transfers.Last().url.find("&age=Reference9"), std::string::npos);
    const std::string archive = Archive(space->GetDimensions(), "right.zip");
    transfers.Last().listener->DownloadComplete(reinterpret_cast<const unsigned char*>(archive.data()),
                                                static_cast<int>(archive.size()));
    // With no table entry the range stays 0..1 and the window is 0..255 unchanged.
    EXPECT_EQ(layer->GetValueMinimum(), 0.0f);
    EXPECT_EQ(layer->GetValueMaximum(), 1.0f);
    ASSERT_FALSE(volumeLog.empty());
    EXPECT_EQ(volumeLog.front(), "window 0 255 0 255");
}

}
