/*
 * Tests BrainExpressionModel on the ModelTest fixture's atlases, settings store and listener.
 * Covered here: display preferences read, clamped and saved when a model is destroyed; palette
 * colours for added data sets and the cases where adding is refused; index errors; probing,
 * visibility, colour modes and web links. RecordingListener keeps each notification as a
 * ModelEvent pair of event and parameter, so several tests compare the exact sequence one call
 * produces. Settings are stored as integers, with alphas held as whole percents.
 */
#include "ModelFixture.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/GeneColorModes.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "support/ThrownText.h"

#include <gmock/gmock.h>

#include <stdexcept>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using ExpressionModelTest = ModelTest;

using Color = std::array<float, 3>;

TEST_F(ExpressionModelTest, DisplaySettingsAreReadCheckedAndWrittenBack)
{
    struct Case
    {
        const char* atlas;
        // CompassLocation, ToolMode, ImageAlpha, AnnotationAlpha,
        // MeshDisplayStyle, GeneColorMode, GeneTresholdControlsVisible; -1
        // leaves the value unset.
        std::array<int, 7> stored;
        int compass, tool;
        float image, annotation;
        int mesh;
        bool controls;
        int colorMode;
        bool common;
        // What the model writes back.
        std::array<int, 7> saved;
    };
    // Row two shows out-of-range input: CompassLocation 3, ImageAlpha 101, MeshDisplayStyle 2 and
    // GeneColorMode 9 come back as 0, 0.5, 0 and 0, and those values are what is saved; controls
    // flag 0 reads as false. On the human atlas a stored mode of 0 or 9 reads as 3 yet is saved as
    // 0, while 5 is kept and turns on the common range.
    const Case cases[] = {
        {"Model Brain", {-1, -1, -1, -1, -1, -1, -1}, 0, 2, 0.5f, 0.15f, 0, true, 2, false, {0, 2, 50, 15, 0, 2, 1}},
        {"Model Brain", {3, -1, 101, -1, 2, 9, 0}, 0, 2, 0.5f, 0.15f, 0, false, 0, false, {0, 2, 50, 15, 0, 0, 0}},
        {"Model Brain", {2, 1, 100, 0, 1, 5, 5}, 2, 1, 1.0f, 0.0f, 1, true, 2, false, {2, 1, 100, 0, 1, 2, 1}},
        {"Model Brain", {-1, 3, -1, 7, -1, 3, -1}, 0, 0, 0.5f, 0.07f, 0, true, 3, false, {0, 0, 50, 7, 0, 3, 1}},
        {"Human Brain", {-1, -1, -1, -1, -1, 0, -1}, 0, 2, 0.5f, 0.15f, 0, true, 3, false, {0, 2, 50, 15, 0, 0, 1}},
        {"Human Brain", {-1, -1, -1, -1, -1, 5, -1}, 0, 2, 0.5f, 0.15f, 0, true, 5, true, {0, 2, 50, 15, 0, 5, 1}},
        {"Human Brain", {-1, -1, -1, -1, -1, 9, -1}, 0, 2, 0.5f, 0.15f, 0, true, 3, false, {0, 2, 50, 15, 0, 0, 1}},
    };
    const char* names[] = {"CompassLocation", "ToolMode", "ImageAlpha", "AnnotationAlpha", "MeshDisplayStyle",
                           "GeneColorMode", "GeneTresholdControlsVisible"};
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(row++));
        ScopedSettings settings;
        for (int i = 0; i < 7; ++i) {
            if (c.stored[i] >= 0)
                StoreSetting(names[i], c.stored[i]);
        }
        {
            BrainExpressionModel model(OpenAtlas(c.atlas));
            EXPECT_EQ(model.GetCompassLocation(), c.compass);
            EXPECT_EQ(model.GetToolMode(), c.tool);
            EXPECT_FLOAT_EQ(model.GetImageAlpha(), c.image);
            EXPECT_FLOAT_EQ(model.GetAnnotationAlpha(), c.annotation);
            EXPECT_EQ(model.GetMeshDisplayStyle(), c.mesh);
            EXPECT_EQ(model.AreThresholdControlsVisible(), c.controls);
            EXPECT_EQ(model.GetGeneColorMode(), c.colorMode);
            EXPECT_EQ(model.UsesCommonExpressionRange(), c.common);
            // Overwriting every setting with -7 while the model lives proves that the saved values
            // are written when the model is destroyed at the end of this block.
            for (const char* name : names)
                StoreSetting(name, -7);
        }
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(StoredSetting(names[i]), c.saved[i]) << names[i];
    }
}

TEST_F(ExpressionModelTest, AlphasAreSavedAsWholePercentsTruncated)
{
    Atlas* atlas = OpenAtlas("Model Brain");
    // Every whole percent from 0 to 100 survives a read as a fraction and a save back unchanged.
    for (int percent = 0; percent <= 100; ++percent) {
        StoreSetting("ImageAlpha", percent);
        StoreSetting("AnnotationAlpha", percent);
        BrainExpressionModel(atlas).SavePreferences();
        ASSERT_EQ(StoredSetting("ImageAlpha"), percent);
        ASSERT_EQ(StoredSetting("AnnotationAlpha"), percent);
    }
    {
        BrainExpressionModel model(atlas);
        // 0.299 saves as 29 and 0.999 as 99, so fraction times 100 is truncated, not rounded. The
        // false arguments still leave the values saved when the model leaves scope.
        model.SetImageAlpha(0.299f, false);
        model.SetAnnotationAlpha(0.999f, false);
        model.SetGeneColorMode(4, false);
    }
    EXPECT_EQ(StoredSetting("ImageAlpha"), 29);
    EXPECT_EQ(StoredSetting("AnnotationAlpha"), 99);
    EXPECT_EQ(StoredSetting("GeneColorMode"), 4);
}

TEST_F(ExpressionModelTest, NewDataSetsTakeThePaletteColoursInTurnAcrossWindows)
{
    Atlas* atlas = OpenAtlas("Model Brain");
    const std::vector<Color> palette = {
        {0.9f, 0.9f, 0.0f}, {0.9f, 0.47f, 0.0f}, {0.0f, 0.6f, 0.7f}, {0.0f, 0.7f, 0.3f}, {0.7f, 0.2f, 0.35f},
    };
    BrainExpressionModel first(atlas);
    RecordingListener listener;
    first.AddListener(&listener);
    // Six data sets cycle through the five colours, so the sixth takes the first colour again;
    // each add sends a gene-added event carrying the new index.
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(first.AddGene(MakeDataSet(atlas->GetSpace(0), i + 1), true));
        EXPECT_EQ(first.GetGene(i)->color, palette[static_cast<std::size_t>(i % 5)]) << i;
        EXPECT_EQ(listener.events.back(), (ModelEvent{kEventGeneAdded, i}));
    }
    BrainExpressionModel second(atlas);
    // The palette position is shared across models on the atlas: six colours have been used, and 6
    // % 5 gives palette[1] for this one.
    second.AddGene(MakeDataSet(atlas->GetSpace(0), 1), true);
    EXPECT_EQ(second.GetGene(0)->color, palette[1]);
    // Out-of-range GetGene returns null rather than throwing, unlike the index operations tested
    // further down.
    EXPECT_EQ(second.GetGene(1), nullptr);
    EXPECT_EQ(second.GetGene(-1), nullptr);
}

TEST_F(ExpressionModelTest, ADataSetWithTheIdOfALoadedOneIsNotAdded)
{
    Atlas* atlas = OpenAtlas("Model Brain");
    BrainExpressionModel model(atlas);
    model.AddGene(MakeDataSet(atlas->GetSpace(0), 7), false);
    RecordingListener listener;
    model.AddListener(&listener);

    auto again = MakeDataSet(atlas->GetSpace(0), 7);
    again->SetColor(0.1f, 0.2f, 0.3f);
    // With true the duplicate is refused and nothing is sent. With false it is still refused, but
    // its colour is copied onto the loaded set and a colour-changed event for index 0 is sent.
    EXPECT_FALSE(model.AddGene(again, true));
    EXPECT_THAT(listener.events, IsEmpty());
    EXPECT_FALSE(model.AddGene(again, false));
    EXPECT_THAT(listener.events, ElementsAre(ModelEvent{kEventGeneColorChanged, 0}));
    EXPECT_EQ(model.GetGene(0)->color, (Color{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(model.GetGeneCount(), 1);

    // The refused one took no palette colour.
    model.AddGene(MakeDataSet(atlas->GetSpace(0), 8), true);
    EXPECT_EQ(model.GetGene(1)->color, (Color{0.9f, 0.9f, 0.0f}));

    // Id 0 is not treated as a duplicate: two sets with id 0 are both added, which brings the
    // count to 4.
    EXPECT_TRUE(model.AddGene(MakeDataSet(atlas->GetSpace(0), 0), false));
    EXPECT_TRUE(model.AddGene(MakeDataSet(atlas->GetSpace(0), 0), false));
    EXPECT_EQ(model.GetGeneCount(), 4);
}

TEST_F(ExpressionModelTest, ADataSetOfAnotherAtlasOrOfNoSpaceIsRefused)
{
    Atlas* atlas = OpenAtlas("Model Brain");
    BrainExpressionModel model(atlas);
    RecordingListener listener;
    model.AddListener(&listener);
    // Each refusal throws runtime_error naming the atlases involved, sends no event and adds
    // nothing. A set built on the other atlas's second space, an empty set and null are all
    // refused.
    EXPECT_EQ(ThrownText<std::runtime_error>(
                  [&] { model.AddGene(MakeDataSet(OpenAtlas("Twin Brain")->GetSpace(1), 3), true); }),
              "The atlas meta-data (Twin Brain) does not match the current open atlas (Model Brain).");
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { model.AddGene(std::make_shared<GeneExpression>(), true); }),
              "The data set holds no data for the current open atlas (Model Brain).");
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { model.AddGene(nullptr, true); }),
              "The data set holds no data for the current open atlas (Model Brain).");
    EXPECT_EQ(model.GetGeneCount(), 0);
    EXPECT_THAT(listener.events, IsEmpty());
    // No palette colour was spent.
    model.AddGene(MakeDataSet(atlas->GetSpace(0), 3), true);
    EXPECT_EQ(model.GetGene(0)->color, (Color{0.9f, 0.9f, 0.0f}));
}

TEST_F(ExpressionModelTest, IndexOperationsOutOfRangeThrowAndSendNothing)
{
    Atlas* atlas = OpenAtlas("Model Brain");
    BrainExpressionModel model(atlas);
    model.AddGene(MakeDataSet(atlas->GetSpace(0), 1), false);
    RecordingListener listener;
    model.AddListener(&listener);
    struct Case
    {
        std::function<void()> call;
        const char* message;
    };
    // Each out-of-range index throws invalid_argument naming the method, on both sides of the one
    // valid index, 0.
    const Case cases[] = {
        {[&] { model.RemoveGene(1); }, "RemoveGene index out of range."},
        {[&] { model.RemoveGene(-1); }, "RemoveGene index out of range."},
        {[&] { model.SetGeneColor(1, 0, 0, 0); }, "SetGeneColor index out of range."},
        {[&] { model.SetGeneVisible(-1, false); }, "SetGeneVisible index out of range."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThrownText<std::invalid_argument>(c.call), c.message);
    EXPECT_THAT(listener.events, IsEmpty());
    EXPECT_EQ(model.GetGeneCount(), 1);
}

TEST_F(ExpressionModelTest, RemovingTheProbedDataSetClearsTheProbeBeforeItLeaves)
{
    Atlas* atlas = OpenAtlas("Model Brain");
    AtlasSpace* space = atlas->GetSpace(0);
    struct Case
    {
        const char* name;
        float x;
        std::vector<ModelEvent> expected;
    };
    const Case cases[] = {
        {"seed shown", 3.0f, {{4, 1}, {15, 0}, {15, 0}, {18, 0}, {19, 0}}},
        {"seed hidden by a point on the box", 0.0f, {{4, 1}, {15, 1}, {15, 0}, {15, 0}, {18, 0}, {19, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrainExpressionModel model(atlas);
        model.AddGene(MakeDataSet(space, 1), false);
        auto probed = MakeDataSet(space, 2);
        Expressor* point = AddPoint(*probed, space, c.x, 4.0f, 5.0f);
        model.AddGene(probed, false);
        model.SetProbe(probed.get(), space, point, true);
        RecordingListener listener;
        // Runs during the gene-removed notification and checks that the probed set is still at
        // index param then, so the removal is announced before the entry leaves the list.
        listener.react = [&](int event, BrainExpressionModel* told, int param) {
            if (event == kEventGeneRemoved) {
                EXPECT_EQ(told->GetGene(param), probed.get());
            }
        };
        model.AddListener(&listener);
        model.RemoveGene(1);
        EXPECT_EQ(listener.events, c.expected);
        EXPECT_EQ(model.GetGeneCount(), 1);
        EXPECT_EQ(model.GetProbeGene(), nullptr);
        EXPECT_EQ(model.GetProbeExpressor(), nullptr);
        EXPECT_EQ(model.GetCurrentGene(), nullptr);
        EXPECT_FALSE(model.IsSeedVisible());
    }
}

TEST_F(ExpressionModelTest, RemovingADataSetProbedWithoutAPointLeavesNoPointerToIt)
{
    Atlas* atlas = OpenAtlas("Model Brain");
    BrainExpressionModel model(atlas);
    auto dataSet = MakeDataSet(atlas->GetSpace(0), 1);
    model.AddGene(dataSet, false);
    // The probe records the data set even with no space and no point, and removal must clear that
    // pointer too.
    model.SetProbe(dataSet.get(), nullptr, nullptr, true);
    ASSERT_EQ(model.GetProbeGene(), dataSet.get());
    ASSERT_EQ(model.GetCurrentGene(), nullptr);
    model.RemoveGene(0);
    EXPECT_EQ(model.GetProbeGene(), nullptr);
    EXPECT_EQ(model.GetProbeGeneIndex(), -1);
}

TEST_F(ExpressionModelTest, HidingOrShowingTheProbedDataSetClearsTheProbe)
{
    Atlas* atlas = OpenAtlas("Model Brain");
    AtlasSpace* space = atlas->GetSpace(0);
    BrainExpressionModel model(atlas);
    auto dataSet = MakeDataSet(space, 1);
    Expressor* point = AddPoint(*dataSet, space, 3, 4, 5);
    model.AddGene(dataSet, false);
    RecordingListener listener;
    model.AddListener(&listener);

    // The recorded events cover both the probe change and the visibility call, ending with the
    // probe being cleared.
    model.SetProbe(dataSet.get(), space, point, false);
    model.SetGeneVisible(0, true);
    EXPECT_EQ(model.GetProbeExpressor(), nullptr);
    EXPECT_THAT(listener.events, ElementsAre(ModelEvent{kEventCurrentGeneChanged, 0}, ModelEvent{kEventSeedChanged, 0},
                                             ModelEvent{kEventSeedChanged, 0}, ModelEvent{kEventProbeChanged, 0}));

    model.SetProbe(dataSet.get(), space, point, false);
    listener.events.clear();
    model.SetGeneVisible(0, false);
    EXPECT_FALSE(dataSet->visible);
    EXPECT_EQ(model.GetProbeExpressor(), nullptr);
    EXPECT_EQ(listener.events.front(), (ModelEvent{kEventGeneVisibilityChanged, 0}));
    EXPECT_EQ(listener.events.back(), (ModelEvent{kEventProbeChanged, 0}));
}

TEST_F(ExpressionModelTest, ColourModesSwitchTheCommonRangeWhateverTheNotifyFlag)
{
    Atlas* atlas = OpenAtlas("Model Brain");
    BrainExpressionModel model(atlas);
    auto dataSet = MakeDataSet(atlas->GetSpace(0), 1);
    dataSet->defaultRange = {10.0f, 20.0f};
    model.AddGene(dataSet, false);
    RecordingListener listener;
    model.AddListener(&listener);

    // Mode 4 turns on the common range even with notify false, and it still sends a mode-changed
    // event. Every set, including ones added later, gets the range -3 to 3, and the window starts
    // at -2.5.
    model.SetGeneColorMode(4, false);
    EXPECT_THAT(listener.events, ElementsAre(ModelEvent{kEventGeneColorModeChanged, 0}));
    EXPECT_TRUE(model.UsesCommonExpressionRange());
    EXPECT_EQ(dataSet->displayRange, (std::pair<float, float>{-3.0f, 3.0f}));
    EXPECT_EQ(model.GetExpressionWindow()[0], -2.5f);
    auto added = MakeDataSet(atlas->GetSpace(0), 2);
    model.AddGene(added, false);
    EXPECT_EQ(added->displayRange, (std::pair<float, float>{-3.0f, 3.0f}));

    listener.events.clear();
    // "jet" selects mode 3, sends two events (the second carrying 3) and restores each set's
    // default range of 10 to 20.
    model.SetGeneColorModeByName("jet", true);
    EXPECT_EQ(model.GetGeneColorMode(), 3);
    EXPECT_THAT(listener.events,
                ElementsAre(ModelEvent{kEventGeneColorModeChanged, 0}, ModelEvent{kEventGeneColorModeChanged, 3}));
    EXPECT_EQ(dataSet->displayRange, (std::pair<float, float>{10.0f, 20.0f}));
    EXPECT_EQ(model.GetGeneColorModeInfo(), atlas->GetGeneColorModes()->GetJetColormap());

    listener.events.clear();
    // Repeating the current mode, mode 7 and the name "sepia" send nothing; mode 0 then leaves no
    // colour-mode info.
    model.SetGeneColorMode(3, true);
    model.SetGeneColorMode(7, true);
    model.SetGeneColorModeByName("sepia", true);
    EXPECT_THAT(listener.events, IsEmpty());
    model.SetGeneColorMode(0, true);
    EXPECT_EQ(model.GetGeneColorModeInfo(), nullptr);
}

TEST_F(ExpressionModelTest, WebLinksGatherProjectionExperimentsIntoOneLinkAtTheEnd)
{
    Atlas* atlas = OpenAtlas("Projection Brain");
    AtlasSpace* space = atlas->GetSpace(0);
    BrainExpressionModel model(atlas);
    auto first = MakeDataSet(space, 11);
    first->projection = true;
    first->SetColor(1.0f, 0.5f, 0.25f);
    auto gene = MakeDataSet(space, 12);
    // 4000000000 does not fit in int, so the cast wraps to a negative id; the expected links still
    // show 4000000000, so the model writes the id as unsigned.
    auto second = MakeDataSet(space, static_cast<int>(4000000000u));
    second->projection = true;
    second->SetColor(0.0f, 1.0f, 0.0f);
    std::vector<std::string> links;
    // Projection experiments are gathered into one compare link placed after the ordinary gene
    // page. Colours are each channel times 255, truncated: 0.5 gives 127 and 0.25 gives 63.
    model.GetWebLinks({first.get(), gene.get(), second.get()}, &links);
    EXPECT_THAT(links, ElementsAre("http://projection.invalid/experiment/12",
                                   "http://projection.invalid/compare?ids=11,4000000000"
                                   "&colors=11(255/127/63),4000000000(0/255/0)"));

    Expressor* point = AddPoint(*first, space, 1.5f, 2.0f, 3.0f);
    model.AddGene(first, false);
    // Probing a point of the first set adds coords to the link: x 1.5, y 2 and z 3 become 600, 800
    // and 1200, each the coordinate times 400.
    model.SetProbe(first.get(), space, point, false);
    links.clear();
    model.GetWebLinks({first.get()}, &links);
    EXPECT_THAT(links, ElementsAre("http://projection.invalid/compare?ids=11&colors=11(255/127/63)&coords=600,800,1200"));

    // Without a viewer every experiment has a page of its own.
    Atlas* plain = OpenAtlas("Model Brain");
    auto experiment = MakeDataSet(plain->GetSpace(0), 5);
    experiment->projection = true;
    links.clear();
    BrainExpressionModel(plain).GetWebLinks({experiment.get()}, &links);
    EXPECT_THAT(links, ElementsAre("http://demo.invalid/experiment/5"));
}

}
