/*
 * Exercises ExpressionRenderer through a RecordingPainter that the fixture hands to the layer, so
 * each test reads what a draw sent as counts, selected calls or a letter string. The tests cover
 * which points pass filter, thresholds, clipping box and colour table, and how glyph size follows
 * intensity times density. They also cover ray picking, when display lists are compiled and which
 * are called, projection drawing with stream lines, when colours are sent, the faster-drawing
 * preference and excluded structures in selection.
 */
#include "ExpressionLayerFixture.h"

#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "atlas/Colormap.h"
#include "core/UserPreferences.h"
#include "data/ExpressorGroup.h"
#include "scene/layers/ExpressionRenderer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <algorithm>
#include <functional>
#include <limits>

namespace {

class ExpressionPointLayer : public ExpressionLayerTest
{
protected:
    ExpressionPointLayer()
    {
        auto recording = std::make_unique<RecordingPainter>();
        // The raw pointer is taken before ownership moves to the layer, which then keeps the
        // painter alive for the fixture's lifetime.
        painter = recording.get();
        layer.SetPainter(std::move(recording));
    }

    // The glyphs an immediate draw sends.
    int DrawnGlyphs()
    {
        painter->calls.clear();
        layer.DrawExpressors(false);
        return painter->Count(PaintCall::Icosahedron) + painter->Count(PaintCall::Octahedron)
            + painter->Count(PaintCall::Cube);
    }

    // The id hit by a ray down z through (x, y).
    int PickedAt(float x, float y)
    {
        int id = -1;
        // Pick writes 0 when nothing is hit, which the tests read as no point shown at (x, y).
        layer.Pick({x, y, 100}, {0, 0, -1}, &id);
        return id;
    }

    // False sizes glyphs from intensity and density; true, as in the glyph size test, fixes every
    // glyph at 1.75.
    ExpressionRenderer layer{scene.get(), &dataSet, false};
    RecordingPainter* painter = nullptr;
};

TEST_F(ExpressionPointLayer, EachPointPassesFilterThresholdsBoxAndColourTable)
{
    struct Case
    {
        const char* what;
        std::function<void(BrainExpressionModel&, GeneExpression&)> set;
        float x, intensity, density;
        bool shown;
    };
    auto level = [](float lo, float hi) {
        return [=](BrainExpressionModel& m, GeneExpression&) { m.SetExpressionLevelThreshold(lo, hi, false); };
    };
    auto density = [](float lo, float hi) {
        return [=](BrainExpressionModel& m, GeneExpression&) { m.SetExpressionDensityThreshold(lo, hi, false); };
    };
    auto flatCommonRange = [](float lo, float hi) {
        return [=](BrainExpressionModel& m, GeneExpression& d) {
            // No deviation under the common range maps every level to 0, so only a floor of 0 lets
            // the point through.
            d.intensityDeviation = 0;
            d.meanIntensity = 7;
            m.SetCommonExpressionRange(true, false);
            m.SetExpressionLevelThreshold(lo, hi, false);
        };
    };
    // The lower x plane sits at half the view: 0.5 of 33 voxels is 16.5, which the cases at 16.5
    // and 16.4 straddle.
    auto clipLowX = [](BrainExpressionModel& m, GeneExpression&) { m.SetCuttingPlane(0, 0.5f, true, false); };
    auto blackEntryAt = [](int black) {
        return [=](BrainExpressionModel& m, GeneExpression&) {
            m.SetGeneColorMode(3, false);
            Colormap* map = m.GetGeneColorModeInfo();
            // Every byte is 200 except the three of entry black; a point of intensity 255 uses
            // entry 255, so only a black entry there hides it.
            map->GetEntries().assign(map->GetEntries().size(), 200);
            for (int c = 0; c < 3; ++c)
                map->GetEntries()[static_cast<std::size_t>(black * 3 + c)] = 0;
        };
    };
    auto filterOut = [this](BrainExpressionModel& m, GeneExpression&) {
        StructureMask filter = atlas->GetOntology()->CreateFullStructureMask();
        // Merging with false takes MO1-3's own bit out of the full mask.
        filter.Merge(Structure("MO1-3")->selfMask, false);
        m.SetExpressionFilter(filter, false);
    };
    const Case cases[] = {
        {"equal level bounds pass everything", level(5, 5), 10, 9999, 1, true},
        {"level bounds are inclusive below", level(10, 100), 10, 10, 1, true},
        {"level bounds are inclusive above", level(10, 100), 10, 100, 1, true},
        {"above the level window", level(10, 100), 10, 100.5f, 1, false},
        {"lower above upper keeps the upper end open", level(50, -1), 10, 1e6f, 1, true},
        {"lower above upper still has a floor", level(50, -1), 10, 49, 1, false},
        {"density below its window", density(100, 200), 10, 1, 99, false},
        {"density inside its window", density(100, 200), 10, 1, 200, true},
        {"no spread makes every value 0, below a floor of 1", flatCommonRange(1, -1), 10, 500, 1, false},
        {"no spread makes every value 0, at a floor of 0", flatCommonRange(0, -1), 10, 500, 1, true},
        {"on the lower clipping plane", clipLowX, 16.5f, 1, 1, true},
        {"in front of the lower clipping plane", clipLowX, 16.4f, 1, 1, false},
        {"a black colour entry hides", blackEntryAt(255), 10, 255, 1, false},
        {"another entry is black", blackEntryAt(254), 10, 255, 1, true},
        {"structure outside the filter", filterOut, 10, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetModel();
        ClearPoints();
        // Set back every round, since the flat common range cases leave it at 0.
        dataSet.intensityDeviation = 1;
        c.set(*model, dataSet);
        Expressor* point = AddPoint("MO1-3", c.x, 5, 5, c.intensity, c.density);
        // Drawing, picking and IsExpressorVisible must agree case by case.
        EXPECT_EQ(DrawnGlyphs(), c.shown ? 1 : 0);
        EXPECT_EQ(PickedAt(c.x, 5), c.shown ? point->id : 0);
        EXPECT_EQ(IsExpressorVisible(model.get(), Space(), point, &dataSet), c.shown);
    }
}

}

namespace {

TEST_F(ExpressionPointLayer, GlyphSizesFollowIntensityTimesDensity)
{
    struct Case { float intensity, density; bool projection; float size; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Outside projection t = intensity x density / 1000, size is t / 25 up to t = 20 and 1 above,
    // never under 0.05; NaN lands on that floor. In projection |intensity| x density / 255000 is
    // kept within 0.2 and 0.35: 255 x 300 gives 0.3.
    const Case cases[] = {
        {20, 1000, false, 0.8f},      // t = 20 is still scaled
        {20.01f, 1000, false, 1.0f},  // just above jumps to 1
        {400, 100, false, 1.0f},      // t = 40
        {10, 1000, false, 0.4f},
        {1, 1000, false, 0.05f},      // t / 25 = 0.04 floors at 0.05
        {nan, 1000, false, 0.05f},
        {-255, 1000, true, 0.35f},    // |intensity| * density / 255 = 1, clamped
        {255, 300, true, 0.3f},
        {1, 1000, true, 0.2f},
    };
    for (const Case& c : cases) {
        dataSet.projection = c.projection;
        Expressor point;
        point.intensity = c.intensity;
        point.density = c.density;
        EXPECT_FLOAT_EQ(layer.GetGlyphSize(&point), c.size) << c.intensity << " " << c.density;
    }
    ExpressionRenderer fixed(scene.get(), &dataSet, true);
    Expressor any;
    EXPECT_EQ(fixed.GetGlyphSize(&any), 1.75f);
}

}

namespace {

TEST_F(ExpressionPointLayer, PickTakesTheNearestGlyphSurfaceAndAnswersHiddenOrMissed)
{
    // Along the ray down z through (10, 5): a small point at z = 20 (radius
    // 0.15 at least), a large one at z = 20.5 (radius 1, nearer surface),
    // and one just off the ray beyond the small radius.
    Expressor* small = AddPoint("MO1-3", 10, 5, 20, 1, 1000);
    Expressor* large = AddPoint("SS1-3", 10, 5, 20.5f, 100, 1000);
    AddPoint("MO1-3", 10.2f, 5, 30, 1, 1000);
    int id = -1;
    // The large point has t = 100 and size 1, so its surface at z = 21.5 lies 78.5 along the ray,
    // ahead of the small point's 79.85.
    EXPECT_FLOAT_EQ(layer.Pick({10, 5, 100}, {0, 0, -1}, &id), 100 - 20.5f - 1.0f);
    EXPECT_EQ(id, large->id);

    // The surface of the small point, 0.15 from its centre, is the nearest
    // once the large one is filtered out.
    StructureMask filter = atlas->GetOntology()->CreateFullStructureMask();
    filter.Merge(Structure("SS1-3")->selfMask, false);
    model->SetExpressionFilter(filter, false);
    EXPECT_FLOAT_EQ(layer.Pick({10, 5, 100}, {0, 0, -1}, &id), 100 - 20 - 0.15f);
    EXPECT_EQ(id, small->id);

    // Two points at the same distance: the first wins.
    ClearPoints();
    Expressor* first = AddPoint("MO1-3", 10, 5, 20, 1, 1000);
    AddPoint("MO1-3", 10, 5, 20, 1, 1000);
    layer.Pick({10, 5, 100}, {0, 0, -1}, &id);
    EXPECT_EQ(id, first->id);

    // A miss returns FLT_MAX with id 0, while a hidden data set returns -1 and leaves id as it
    // was.
    EXPECT_EQ(layer.Pick({1, 1, 100}, {0, 0, -1}, &id), FLT_MAX);
    EXPECT_EQ(id, 0);

    dataSet.visible = false;
    id = 42;
    EXPECT_EQ(layer.Pick({10, 5, 100}, {0, 0, -1}, &id), -1.0f);
    EXPECT_EQ(id, 42);
}

TEST_F(ExpressionPointLayer, ListsAreCompiledOnlyWhenDirtyAndCalledForShownStructures)
{
    AddPoint("MO1-3", 10, 5, 5, 100, 1000);
    AddPoint("SS1-3", 12, 5, 5, 100, 1000);
    StructureMask filter = atlas->GetOntology()->CreateFullStructureMask();
    filter.Merge(Structure("SS1-3")->selfMask, false);
    model->SetExpressionFilter(filter, false);
    const int structures = atlas->GetOntology()->GetStructureCount();

    // The first draw makes one block of lists, one per structure, fills all of them, draws both
    // icosahedra and calls only MO1-3's list, because SS1-3 is filtered out.
    layer.Draw(false, 0);
    EXPECT_EQ(painter->Count(PaintCall::MakeLists), 1);
    EXPECT_EQ(painter->calls.front().number, structures);
    // Every group gets its list, the filtered-out one too.
    EXPECT_EQ(painter->Count(PaintCall::BeginList), structures);
    EXPECT_EQ(painter->Count(PaintCall::Icosahedron), 2);
    std::vector<PaintCall> called = painter->Only({PaintCall::CallList});
    ASSERT_EQ(called.size(), 1u);
    EXPECT_EQ(called[0].number, GroupIndex("MO1-3"));
    EXPECT_FALSE(layer.IsDirty());

    // Steady frames only call the lists, whatever changed in between.
    painter->calls.clear();
    dataSet.SetColor(0, 1, 0);
    // RefreshColorMode(false) after a colour change keeps the compiled lists, so the frame is a
    // single CallList.
    layer.RefreshColorMode(false);
    layer.Draw(false, 0);
    EXPECT_EQ(painter->Letters(), "C");

    // Each of these marks the layer dirty: the next draw refills every list in the block already
    // made, without a second MakeLists.
    for (auto dirty : std::vector<std::function<void()>>{[&] { layer.Invalidate(); },
                                                          [&] { layer.RefreshColorMode(true); },
                                                          [&] {
                                                              model->SetGeneColorMode(1, false);
                                                              layer.RefreshColorMode(false);
                                                          }}) {
        dirty();
        painter->calls.clear();
        layer.Draw(false, 0);
        EXPECT_EQ(painter->Count(PaintCall::BeginList), structures);
        EXPECT_EQ(painter->Count(PaintCall::MakeLists), 0);
    }

    // While the user drags, the points are drawn at once, as octahedra of
    // twice the size, and no list is touched.
    model->SetInteracting(true);
    layer.Invalidate();
    painter->calls.clear();
    layer.Draw(false, 0);
    // t = 100 gives size 1, doubled to 2. Flag true puts the octahedron in the open batch, and the
    // layer stays dirty so a later steady frame recompiles.
    EXPECT_EQ(painter->Letters(), "[cO]");
    EXPECT_FLOAT_EQ(painter->calls[2].size, 2 * 1.0f);
    EXPECT_TRUE(painter->calls[2].flag);
    EXPECT_TRUE(layer.IsDirty());

    dataSet.visible = false;
    painter->calls.clear();
    layer.Draw(false, 0);
    EXPECT_TRUE(painter->calls.empty());
}

TEST_F(ExpressionPointLayer, ListsCoverGroupsBeyondTheOntology)
{
    const int structures = atlas->GetOntology()->GetStructureCount();
    std::vector<ExpressorGroup>& groups = *dataSet.GetExpressorGroups(Space());
    // Two extra groups past the ontology grow the block to structures + 2 lists. The last group,
    // holding the one point, is list structures + 1.
    groups.resize(groups.size() + 2);
    groups.back().structure = Structure("MO1-3");
    Expressor point;
    point.id = 9;
    point.x = point.y = point.z = 5;
    point.intensity = 100;
    point.density = 1000;
    groups.back().expressors.push_back(&point);

    layer.Draw(false, 0);
    EXPECT_EQ(painter->calls.front().number, structures + 2);
    std::vector<PaintCall> called = painter->Only({PaintCall::CallList});
    ASSERT_EQ(called.size(), 1u);
    EXPECT_EQ(called[0].number, structures + 1);
}

TEST_F(ExpressionPointLayer, ProjectionGroupDrawsCubesWithTheirLinesThenSmallerGlyphsInOneBatch)
{
    dataSet.projection = true;
    StreamLine lines[2];
    // 102 x 750 / 255000 = 0.3, inside the projection bounds of 0.2 to 0.35.
    AddPoint("MO1-3", 10, 5, 5, 102, 750);
    AddPoint("MO1-3", 12, 5, 5, 102, 750);
    Group("MO1-3").streamLines = {&lines[0], &lines[1]};

    layer.DrawExpressors(false);
    // Each point with a line draws as its cube, then its line, lines taken in order from
    // streamLines. One colour call covers both cubes, as their brightness is equal.
    EXPECT_EQ(painter->Letters(), "cQLQL");
    EXPECT_FLOAT_EQ(painter->calls[1].size, 0.3f);
    EXPECT_EQ(painter->calls[2].line, &lines[0]);
    EXPECT_EQ(painter->calls[4].line, &lines[1]);
    // The line takes the base colour, the glyphs the base times brightness.
    EXPECT_FLOAT_EQ(painter->calls[2].rgba[1], 0.5f);
    EXPECT_FLOAT_EQ(painter->calls[0].rgba[1], 0.5f * 102 / 255);

    // A third point has no line: it joins the batch that opens after the
    // lines, at three quarters of its size.
    AddPoint("MO1-3", 14, 5, 5, 102, 750);
    painter->calls.clear();
    layer.DrawExpressors(false);
    EXPECT_EQ(painter->Letters(), "cQLQL[I]");
    // Flag false: the icosahedron goes into the batch rather than a primitive of its own.
    EXPECT_FLOAT_EQ(painter->calls[6].size, 0.3f * 0.75f);
    EXPECT_FALSE(painter->calls[6].flag);
}

TEST_F(ExpressionPointLayer, ColourIsSentWhenTheIndexChanges)
{
    AddPoint("MO1-3", 10, 5, 5, 51, 1000);
    AddPoint("MO1-3", 11, 5, 5, 51, 1000);
    AddPoint("MO1-3", 12, 5, 5, 102, 1000);
    layer.DrawExpressors(false);
    // Colour is sent for the first point, skipped for the second of equal intensity 51 and sent
    // again for 102. Each is the data set colour 1, 0.5, 0.25 times intensity / 255.
    EXPECT_EQ(painter->Letters(), "[cIIcI]");
    EXPECT_FLOAT_EQ(painter->calls[1].rgba[0], 1.0f * 51 / 255);
    EXPECT_FLOAT_EQ(painter->calls[1].rgba[1], 0.5f * 51 / 255);
    EXPECT_FLOAT_EQ(painter->calls[4].rgba[2], 0.25f * 102 / 255);

    // Atlas colours: the structure's colour at 0.7 of the brightness.
    model->SetGeneColorMode(1, false);
    painter->calls.clear();
    layer.DrawExpressors(false);
    const BrainStructure* mo = Structure("MO1-3");
    EXPECT_FLOAT_EQ(painter->calls[1].rgba[1], mo->green / 255.0f * (51 / 255.0f * 0.7f));

    // A colour table gives the entry, times the brightness.
    model->SetGeneColorMode(3, false);
    Colormap* map = model->GetGeneColorModeInfo();
    ASSERT_NE(map, nullptr);
    unsigned char entry[3];
    map->GetEntry(102, entry);
    painter->calls.clear();
    layer.DrawExpressors(false);
    EXPECT_FLOAT_EQ(painter->calls[4].rgba[0], entry[0] / 255.0f * (102 / 255.0f));
}

TEST_F(ExpressionPointLayer, FasterDrawingPreferenceUsesOctahedraEverywhere)
{
    UserPreferences::Instance()->SetFasterLowerQualityExpressorDrawing(true);
    Expressor* point = AddPoint("MO1-3", 10, 5, 5, 10, 1000);
    layer.DrawExpressors(true);
    // Intensity 10 gives size 0.4, which this pass draws doubled, as an octahedron of 0.8.
    EXPECT_EQ(painter->Only({PaintCall::Octahedron}).at(0).size, 0.8f);

    painter->calls.clear();
    layer.DrawHighlight(point);
    EXPECT_EQ(painter->Letters(), "cO");
    // The highlight is an octahedron of 2.25 times the glyph size, outside any batch.
    EXPECT_FLOAT_EQ(painter->calls[1].size, 0.4f * 2.25f);
    EXPECT_FALSE(painter->calls[1].flag);
}

TEST_F(ExpressionPointLayer, ExcludedStructuresAreNamedForSelectionOnly)
{
    Expressor* kept = AddPoint("SS1-3", 10, 5, 5, 10, 1000);
    Expressor* excluded = AddPoint("MO1-3", 12, 5, 5, 10, 1000);
    // The MO subtree takes in MO1-3, so that point is neither drawn nor picked, while the SS1-3
    // point still is.
    layer.SetExcludedStructures(Subtree("MO"));

    EXPECT_EQ(DrawnGlyphs(), 1);
    EXPECT_EQ(PickedAt(12, 5), 0);
    EXPECT_EQ(PickedAt(10, 5), kept->id);

    painter->calls.clear();
    layer.DrawHighlight(excluded);
    layer.DrawHighlight(nullptr);
    // Highlighting an excluded point or nothing paints nothing.
    EXPECT_TRUE(painter->calls.empty());
    layer.DrawHighlight(kept);
    EXPECT_EQ(painter->Letters(), "cI");
    EXPECT_FLOAT_EQ(painter->calls[0].rgba[1], 0.8f);
    EXPECT_FLOAT_EQ(painter->calls[1].size, 0.4f * 1.5f);
    // The kept point's highlight is an icosahedron of 1.5 times size 0.4, as a primitive of its
    // own.
    EXPECT_TRUE(painter->calls[1].flag);

    // The selection pass names every shown point, cubes of the glyph size
    // without colour; a hidden point gets no name.
    AddPoint("SS1-3", 14, 5, 5, 10, 1000)->x = 1000;
    painter->calls.clear();
    layer.Draw(true, 500);
    EXPECT_EQ(painter->Letters(), "NQNQ");
    std::vector<PaintCall> names = painter->Only({PaintCall::LoadName});
    std::vector<long long> named = {names[0].number, names[1].number};
    std::sort(named.begin(), named.end());
    // Names are base 500 plus each id and include the excluded point; sorting keeps the check
    // independent of drawing order.
    EXPECT_EQ(named, (std::vector<long long>{500 + kept->id, 500 + excluded->id}));
    EXPECT_FLOAT_EQ(painter->Only({PaintCall::Cube})[0].size, 0.4f);
}

}
