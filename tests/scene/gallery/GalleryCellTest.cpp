#include "GalleryCellFixture.h"

#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "atlas/StructureMask.h"
#include "core/MemoryStream.h"
#include "data/ExpressionCaches.h"
#include "support/SharedFixtures.h"
#include "support/ThrownText.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

namespace {

// The fixed-metric message box is 14 characters wide: the message's second
// line is cut.
const std::vector<std::string> NotAvailable{"3D not"};

// The places of the cell's buttons where they are drawn: the text column
// starts 4 pixels right of the 100-pixel picture area; the caption (three
// 10-pixel lines) and the 16-pixel "Download" row are centred in the 85-pixel
// cell, which puts the row at y 122.
constexpr int Column = GalleryCellTest::CellX + 104;
constexpr int Row = GalleryCellTest::CellY + 22;
constexpr int GeneX = Column;
constexpr int SimilarX = Column + 18;
constexpr int SearchY = Row + 2;
constexpr int DownloadX = Column + 40;

void Click(ExpressionThumbnailRenderer& cell, int x, int y, int modifiers = 0)
{
    cell.MouseDown(0, x, y, modifiers, 0);
    cell.MouseUp(0, x, y, modifiers, 0);
}

}

TEST_F(GalleryCellTest, ThumbnailIsFetchedOnceThenServedFromTheCache)
{
    GeneExpression* first = AddDataSet(42, 7);
    cell->SetDataSet(first);
    EXPECT_TRUE(cell->IsLoaded());
    EXPECT_FALSE(first->loaded);
    // Before the thumbnail has arrived there is nothing to download.
    EXPECT_FALSE(cell->MouseDown(0, DownloadX + 5, Row + 5, 0, 0));
    ASSERT_TRUE(PumpUntilAnswered());
    EXPECT_TRUE(first->loaded);
    EXPECT_EQ(1, ThumbnailRequests());
    MemoryStream cached(0);
    EXPECT_TRUE(GalleryThumbnailExpressionCache().Get(42, 0, cached));

    // A page change clears the cell; the same data set shown again (a new
    // search result of the same id) is read from memory.
    cell->Clear();
    EXPECT_FALSE(cell->IsLoaded());
    GeneExpression* again = AddDataSet(42, 7);
    cell->SetDataSet(again);
    EXPECT_TRUE(again->loaded);
    EXPECT_EQ(1, ThumbnailRequests());

    ASSERT_TRUE(cell->MouseDown(0, DownloadX + 5, Row + 5, 0, 0));
    cell->MouseUp(0, DownloadX + 5, Row + 5, 0, 0);
    ASSERT_EQ(1u, gallery.downloads.size());
    EXPECT_EQ("Gene name", gallery.downloads[0].first);
    EXPECT_EQ(server.Url("/atlas/9001/grid/42/visualize"), gallery.downloads[0].second);
}

TEST_F(GalleryCellTest, DataSetKnownOnlyBySecondIdComesOnlyFromTheCache)
{
    GeneExpression* uncached = AddDataSet(0, 77);
    EXPECT_EQ("Not enough information to retrieve the gene thumbnail.",
              ThrownText<std::runtime_error>([&] { cell->SetDataSet(uncached); }));
    // The cell keeps its row and says why it shows no cloud.
    EXPECT_TRUE(cell->IsLoaded());
    EXPECT_FALSE(uncached->available);
    EXPECT_EQ(NotAvailable, display->BoxOfWidth(100).GetLines());

    const std::string bytes = ThumbnailBytes();
    GalleryThumbnailExpressionCache().Put(77, 1, bytes.data(), static_cast<int>(bytes.size()));
    GeneExpression* cached = AddDataSet(0, 77);
    cell->SetDataSet(cached);
    EXPECT_TRUE(cached->loaded);
    EXPECT_EQ(0, ThumbnailRequests());
    // Its full data cannot be asked for by id: the release does nothing.
    Click(*cell, DownloadX + 5, Row + 5);
    EXPECT_TRUE(gallery.downloads.empty());
}

TEST_F(GalleryCellTest, UnreadableOrMissingThumbnailsMakeTheDataSetUnavailable)
{
    for (int id : {1500, 2500}) {
        SCOPED_TRACE(id);
        GeneExpression* dataSet = AddDataSet(id, 0);
        cell->SetDataSet(dataSet);
        ASSERT_TRUE(PumpUntilAnswered());
        EXPECT_FALSE(dataSet->available);
        EXPECT_FALSE(dataSet->loaded);
        EXPECT_EQ(NotAvailable, display->BoxOfWidth(100).GetLines());
        MemoryStream cached(0);
        EXPECT_FALSE(GalleryThumbnailExpressionCache().Get(id, 0, cached));
        // No cloud and no "Download"; the message sits in the picture area.
        EXPECT_FALSE(cell->MouseDown(0, DownloadX + 5, Row + 5, 0, 0));
        EXPECT_GT(LitPicturePixels(DrawAndRead()), 0);
    }
    // Shown again, the data set stays unavailable without asking.
    const int requests = ThumbnailRequests();
    cell->SetDataSet(dataSets.back().get());
    EXPECT_EQ(requests, ThumbnailRequests());
}

TEST_F(GalleryCellTest, SearchButtonsFollowTheirOwnRulesWithoutThreeDData)
{
    GeneExpression* dataSet = AddDataSet(42, 7);
    dataSet->available = false;
    cell->SetDataSet(dataSet);
    EXPECT_EQ(0, ThumbnailRequests());

    // The gene button exists only in correlation lists.
    Click(*cell, GeneX + 8, SearchY + 8);
    EXPECT_TRUE(searches.calls.empty());
    list.correlation = true;
    Click(*cell, GeneX + 8, SearchY + 8);
    Click(*cell, SimilarX + 8, SearchY + 8);
    EXPECT_EQ((std::vector<std::string>{"SearchGene Gene name", "FindSimilar 42"}), searches.calls);
}

TEST_F(GalleryCellTest, ButtonsAreHitWhereTheyAreDrawn)
{
    list.correlation = true;
    cell->SetDataSet(AddDataSet(42, 7));
    ASSERT_TRUE(PumpUntilAnswered());
    struct Case
    {
        int x;
        int y;
        int modifiers;
        const char* call;
    };
    // The right edges of the drawn buttons, and just left of the first;
    // Shift grows the similar genes into a graph.
    const Case cases[] = {
        {GeneX + 18, SearchY + 8, 0, "SearchGene Gene name"},
        {GeneX - 1, SearchY + 8, 0, nullptr},
        {SimilarX + 18, SearchY + 8, 0, "FindSimilar 42"},
        {SimilarX + 18, SearchY + 8, ModifierShift, "FindSimilarAsGraph 42"},
        {GeneX + 18, SearchY + 8, ModifierShift, "SearchGene Gene name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        searches.calls.clear();
        Click(*cell, c.x, c.y, c.modifiers);
        EXPECT_EQ(c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{}, searches.calls);
    }
}

TEST_F(GalleryCellTest, PressAndReleaseElsewhereDoesNothing)
{
    list.correlation = true;
    cell->SetDataSet(AddDataSet(42, 7));
    ASSERT_TRUE(PumpUntilAnswered());

    ASSERT_TRUE(cell->MouseDown(0, GeneX + 8, SearchY + 8, 0, 0));
    EXPECT_TRUE(cell->MouseUp(0, GeneX + 60, SearchY + 40, 0, 0));
    ASSERT_TRUE(cell->MouseDown(0, DownloadX + 5, Row + 5, 0, 0));
    cell->MouseMove(DownloadX + 5, Row - 20, 0, 0);
    cell->MouseUp(0, DownloadX + 5, Row - 20, 0, 0);
    EXPECT_TRUE(searches.calls.empty());
    EXPECT_TRUE(gallery.downloads.empty());

    // Off and back on before the release still acts.
    ASSERT_TRUE(cell->MouseDown(0, GeneX + 8, SearchY + 8, 0, 0));
    cell->MouseMove(GeneX + 60, SearchY + 8, 0, 0);
    cell->MouseMove(GeneX + 8, SearchY + 8, 0, 0);
    cell->MouseUp(0, GeneX + 8, SearchY + 8, 0, 0);
    EXPECT_EQ(std::vector<std::string>{"SearchGene Gene name"}, searches.calls);
    // Nothing on the cell's empty parts takes a press.
    EXPECT_FALSE(cell->MouseDown(0, CellX + 50, CellY + 40, 0, 0));
}

TEST_F(GalleryCellTest, CaptionShowsPlaneAndScoreOnlyWhenGiven)
{
    cell->SetDataSet(AddDataSet(42, 7, "Gene name", 1, 0.98765f));
    EXPECT_EQ((std::vector<std::string>{"Sym - sagittal - 0.988", "Sym"}), display->BoxOfWidth(160).GetLines());
    cell->SetDataSet(AddDataSet(43, 7));
    EXPECT_EQ((std::vector<std::string>{"Sym", "Sym"}), display->BoxOfWidth(160).GetLines());
}

TEST_F(GalleryCellTest, LoadedCloudIsDrawnOnlyForFilteredStructures)
{
    cell->SetDataSet(AddDataSet(42, 7));
    ASSERT_TRUE(PumpUntilAnswered());
    const std::vector<std::uint32_t> pixels = DrawAndRead();
    EXPECT_GT(LitPicturePixels(pixels), 0);
    // Opaque points (energy 200) in 0.8 of their structure's colour.
    std::set<std::uint32_t> structureColours;
    BrainOntology* ontology = atlas->GetOntology();
    for (int i = 0; i < ontology->GetStructureCount(); ++i) {
        const BrainStructure* structure = ontology->GetStructureByIndex(i);
        auto channel = [](std::uint8_t value) { return static_cast<std::uint32_t>(value / 255.0f * 0.8f * 255.0f + 0.5f); };
        structureColours.insert(channel(structure->red) | channel(structure->green) << 8 | channel(structure->blue) << 16);
    }
    for (int windowY = CellY; windowY < CellY + 85; ++windowY) {
        for (int windowX = CellX; windowX < CellX + 100; ++windowX) {
            const std::uint32_t colour = pixels[(399 - windowY) * 600 + windowX] & 0x00FFFFFF;
            if (colour != 0) {
                ASSERT_EQ(1u, structureColours.count(colour)) << std::hex << colour;
            }
        }
    }
    // The lists are compiled once; turning the cloud changes the picture,
    // not the amount drawn beyond a few pixels.
    gallery.angle = 90.0f;
    EXPECT_GT(LitPicturePixels(DrawAndRead()), 0);

    model->SetExpressionFilter(StructureMask(model->GetExpressionFilter().GetWordCount()), false);
    EXPECT_EQ(0, LitPicturePixels(DrawAndRead()));
}

TEST_F(GalleryCellTest, ProgressBarGrowsWithTheReceivedBytes)
{
    GeneExpression* dataSet = AddDataSet(42, 7);
    cell->SetDataSet(dataSet);
    auto barPixels = [&] {
        const std::vector<std::uint32_t> pixels = DrawAndRead();
        int lit = 0;
        const int row = 400 - 1 - (CellY + 17);
        for (int x = Column + 40; x < 600; ++x)
            lit += (pixels[row * 600 + x] & 0x00FFFFFF) != 0 ? 1 : 0;
        return lit;
    };
    cell->HeadersReceived("application/zip", 1000);
    EXPECT_EQ(0, barPixels());
    cell->DataReceived(nullptr, 500);
    // Half of the text column less 40 pixels: full, the bar ends at the
    // cell's right edge.
    EXPECT_EQ(63, barPixels());
    cell->DataReceived(nullptr, 4000);
    EXPECT_EQ(126, barPixels());
}

TEST_F(GalleryCellTest, ProjectWithoutGridServiceAsksNothing)
{
    namespace fs = std::filesystem;
    fs::copy(folder / "Demo Brain", folder / "No Grid", fs::copy_options::recursive);
    const fs::path info = folder / "No Grid" / "Info.xml";
    std::string text = ReadWholeFile(info);
    const std::string grid = "<grid>%1%/grid/%2%/%3%</grid>";
    ASSERT_NE(std::string::npos, text.find(grid));
    text.erase(text.find(grid), grid.size());
    std::ofstream(info, std::ios::binary) << text;
    Atlas noGrid((folder / "No Grid").string());

    for (int id : {0, 42}) {
        SCOPED_TRACE(id);
        dataSets.push_back(std::make_unique<GeneExpression>("Gene name", "Sym", "DEMO", id, 7, -1.0f));
        GeneExpression* dataSet = dataSets.back().get();
        dataSet->AddSpace(noGrid.GetSpace(0));
        cell->SetDataSet(dataSet);
        EXPECT_EQ("", cell->BuildUrl(true));
        EXPECT_FALSE(dataSet->available);
        cell->Clear();
    }
    EXPECT_EQ(0, ThumbnailRequests());
}
