/*
 * Tests bookmarks against live BrainExpressionModel objects of the Model Brain atlas. State is
 * captured into a Bookmark, copied and applied to another model, while a RecordingListener logs
 * the events each setter sends. EventNumbers and Box turn that log, and an axis's two
 * cutting-plane bounds, into plain values to compare. The cases check what the settings mask lets
 * through, that a hidden section keeps the model's position, the order in which a clipping box's
 * bounds move, and that the thresholds part carries the colour mode.
 */
#include "BookmarkFixture.h"
#include "ModelFixture.h"

#include "atlas/Atlas.h"
#include "atlas/BrainOntology.h"
#include "data/Bookmark.h"
#include "data/BrainExpressionModel.h"

#include <gmock/gmock.h>

#include <array>
#include <vector>

using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

using BookmarkTest = ModelTest;

// Keeps only each event's number, so the sequence can be compared as a list.
std::vector<int> EventNumbers(const RecordingListener& listener)
{
    std::vector<int> numbers;
    for (const ModelEvent& event : listener.events)
        numbers.push_back(event.event);
    return numbers;
}

// The lower bound (true) first, then the upper bound.
std::array<float, 2> Box(const BrainExpressionModel& model, int axis)
{
    return {model.GetCuttingPlane(axis, true), model.GetCuttingPlane(axis, false)};
}

TEST_F(BookmarkTest, CapturedBookmarkRestoresEveryPartOnAnotherModelInTheSetterOrder)
{
    Atlas* atlas = OpenAtlas("Model Brain");
    const BrainOntology& ontology = *atlas->GetOntology();
    BrainExpressionModel source(atlas);
    const float rotation[4] = {0.1f, 0.2f, 0.3f, 0.9f};
    const float origin[3] = {1.5f, -2.0f, 3.0f};
    const float seed[3] = {0.25f, 0.5f, 0.75f};
    source.SetExpressionFilter(MaskOf(ontology, {2, 3}), false);
    source.SetAtlasStructures(MaskOf(ontology, {4}), false);
    source.SetRotation(rotation, false);
    source.SetOrigin(origin, false);
    source.SetZoom(80.0f, false);
    source.SetMprPlaneVisible(1, true, false);
    source.SetMprPlanePosition(1, 0.25f, false);
    source.SetMprPlanePosition(2, 0.75f, false);
    source.SetCuttingPlane(0, 0.1f, true, false);
    source.SetCuttingPlane(0, 0.6f, false, false);
    source.SetExpressionLevelThreshold(12.5f, 100.0f, false);
    source.SetExpressionDensityThreshold(0.5f, -1.0f, false);
    source.SetExpressionWindow(2.0f, 9.0f, false);
    source.SetSeed(seed, atlas->GetSpace(0), false);
    // Picks a mode other than the current one, so that restoring it shows on the target.
    int colorMode = source.GetGeneColorMode() == 0 ? 1 : 0;
    source.SetGeneColorMode(colorMode, false);
    ASSERT_EQ(source.GetGeneColorMode(), colorMode);

    // 0xFF sets every mask bit, so every part is captured, the seed included.
    Bookmark bookmark("All", 0xFF, &source);
    // The copy is what gets applied, so copying must carry every captured part.
    Bookmark copy = bookmark;

    BrainExpressionModel target(atlas);
    RecordingListener listener;
    // Added just before ApplyTo, so only the events of applying are logged.
    target.AddListener(&listener);
    copy.ApplyTo(&target);

    EXPECT_EQ(target.GetExpressionFilter().words, source.GetExpressionFilter().words);
    EXPECT_EQ(target.GetAtlasStructures().words, source.GetAtlasStructures().words);
    EXPECT_THAT(std::vector<float>(target.GetRotation(), target.GetRotation() + 4), ElementsAreArray(rotation));
    EXPECT_THAT(std::vector<float>(target.GetOrigin(), target.GetOrigin() + 3), ElementsAreArray(origin));
    EXPECT_EQ(target.GetZoom(), 80.0f);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(target.IsMprPlaneVisible(axis), source.IsMprPlaneVisible(axis)) << axis;
        EXPECT_EQ(target.GetMprPlanePosition(axis), source.GetMprPlanePosition(axis)) << axis;
        EXPECT_EQ(Box(target, axis), Box(source, axis)) << axis;
    }
    EXPECT_THAT(std::vector<float>(target.GetExpressionLevelThreshold(), target.GetExpressionLevelThreshold() + 2),
                ElementsAre(12.5f, 100.0f));
    EXPECT_THAT(std::vector<float>(target.GetExpressionDensityThreshold(), target.GetExpressionDensityThreshold() + 2),
                ElementsAre(0.5f, -1.0f));
    EXPECT_EQ(target.GetGeneColorMode(), colorMode);
    EXPECT_THAT(std::vector<float>(target.GetExpressionWindow(), target.GetExpressionWindow() + 2),
                ElementsAre(2.0f, 9.0f));
    EXPECT_THAT(std::vector<float>(target.GetSeedPosition(), target.GetSeedPosition() + 3), ElementsAreArray(seed));
    EXPECT_EQ(target.GetSeedSpace(), atlas->GetSpace(0));

    // Each part's setters in turn, every one telling the listeners itself:
    // for each axis its visibility, then its position; the colour mode
    // reapplies the common range first; the seed is shown, then moved.
    EXPECT_THAT(EventNumbers(listener),
                ElementsAre(1, 2, 10, 11, 12, 5, 6, 5, 5, 13, 13, 25, 25, 8, 8, 29, 15, 15));
}

TEST_F(BookmarkTest, MaskLimitsWhatIsCapturedAndApplied)
{
    Atlas* atlas = OpenAtlas("Model Brain");
    BrainExpressionModel model(atlas);
    const float rotation[4] = {0, 1, 0, 0};
    model.SetRotation(rotation, false);
    model.SetZoom(100.0f, false);

    // Nothing captured: a reset bookmark whose masks fit the ontology.
    Bookmark nothing("Nothing", 0, &model);
    // Built without a model: its masks have no words at all.
    Bookmark reset("Nothing", 0);
    // Capturing sizes both masks to the ontology even though no mask bit asks for them.
    EXPECT_EQ(nothing.expressionFilter.GetWordCount(), atlas->GetOntology()->CreateStructureMask().GetWordCount());
    EXPECT_EQ(nothing.atlasStructures.GetWordCount(), nothing.expressionFilter.GetWordCount());
    EXPECT_EQ(reset.expressionFilter.GetWordCount(), 0u);
    EXPECT_EQ(nothing.rotation, reset.rotation);
    // 40 is the unset zoom, not the model's 100.
    EXPECT_EQ(nothing.zoom, 40.0f);
    EXPECT_EQ(nothing.cuttingPlanes, reset.cuttingPlanes);
    // A lower bound of 0 and an upper bound of -1: the range with no bounds set.
    EXPECT_EQ(nothing.levelThreshold, (Bookmark::Range{0, -1}));
    EXPECT_EQ(nothing.expressionWindow, (Bookmark::Range{0, -1}));
    // 3 is the colour mode of a bookmark that captured none, the same one the file reader leaves.
    EXPECT_EQ(nothing.geneColorMode, 3);
    // -1 marks a plane position that is not set.
    EXPECT_THAT(nothing.mprPlanePositions, ElementsAre(-1, -1, -1));
    EXPECT_THAT(nothing.mprPlaneVisible, ElementsAre(false, false, false));
    EXPECT_EQ(nothing.seedSpace, nullptr);
    EXPECT_STREQ(nothing.GetName(), "Nothing");

    // The zoom alone: the captured rotation stays unset and is not applied.
    Bookmark zoom("Zoom", kBookmarkZoom, &model);
    EXPECT_EQ(zoom.zoom, 100.0f);
    // All zeros, the rotation of a bookmark that did not capture one, not the model's {0, 1, 0,
    // 0}.
    EXPECT_THAT(zoom.rotation, ElementsAre(0, 0, 0, 0));
    BrainExpressionModel other(atlas);
    std::vector<float> rotationBefore(other.GetRotation(), other.GetRotation() + 4);
    RecordingListener listener;
    other.AddListener(&listener);
    zoom.ApplyTo(&other);
    // Exactly one zoom event carrying 100, and none from any other part.
    EXPECT_THAT(listener.events, ElementsAre(ModelEvent{kEventZoomChanged, 100}));
    EXPECT_THAT(std::vector<float>(other.GetRotation(), other.GetRotation() + 4), ElementsAreArray(rotationBefore));

    // Reset keeps or clears the name and mask as asked.
    zoom.Reset(false);
    EXPECT_STREQ(zoom.GetName(), "Zoom");
    EXPECT_EQ(zoom.settingsMask, kBookmarkZoom);
    EXPECT_EQ(zoom.zoom, 40.0f);
    zoom.Reset(true);
    EXPECT_STREQ(zoom.GetName(), "");
    EXPECT_EQ(zoom.settingsMask, 0);
}

TEST_F(BookmarkTest, HiddenSectionIsHiddenAndKeepsTheModelsPosition)
{
    BrainExpressionModel model(OpenAtlas("Model Brain"));
    model.SetMprPlaneVisible(0, true, false);
    // Plane 0 is shown at 0.4 before the bookmark is applied.
    model.SetMprPlanePosition(0, 0.4f, false);

    Bookmark sections("Sections", kBookmarkSections);
    // The bookmark hides plane 0, which has no position, and shows plane 1 at 0.6.
    sections.mprPlaneVisible = {false, true, false};
    sections.mprPlanePositions = {-1.0f, 0.6f, -1.0f};
    RecordingListener listener;
    model.AddListener(&listener);
    sections.ApplyTo(&model);

    EXPECT_FALSE(model.IsMprPlaneVisible(0));
    // Hiding leaves the position alone, so the bookmark's -1 never reaches the model.
    EXPECT_FLOAT_EQ(model.GetMprPlanePosition(0), 0.4f);
    EXPECT_TRUE(model.IsMprPlaneVisible(1));
    EXPECT_FLOAT_EQ(model.GetMprPlanePosition(1), 0.6f);
    // Each plane's visibility is set in turn, then only the shown plane is moved, so the hidden
    // plane gets no move event.
    EXPECT_THAT(listener.events, ElementsAre(ModelEvent{kEventMprPlaneVisibilityChanged, 0},
                                             ModelEvent{kEventMprPlaneVisibilityChanged, 0},
                                             ModelEvent{kEventMprPlaneMoved, 1}));
}

// One case on axis 1: the box in force before, the box the bookmark holds, and which bound's event
// the case expects first.
struct BoxCase
{
    const char* name;
    std::array<float, 2> current;
    std::array<float, 2> bookmarked;
    // Whether the upper bound's event comes first.
    bool upperFirst;
};

TEST_F(BookmarkTest, ClippingBoxIsRestoredWhereverTheCurrentBoxLies)
{
    // The cases expect the upper bound to move first exactly where the new lower bound reaches or
    // passes the current upper one. In those cases moving the lower bound first would leave an
    // inverted or empty box halfway. With no upper bound in force (0 here), the lower bound goes
    // first.
    const std::vector<BoxCase> cases = {
        {"new box above the current one", {0.2f, 0.3f}, {0.5f, 0.9f}, true},
        {"new box below the current one", {0.5f, 0.9f}, {0.2f, 0.3f}, false},
        {"boxes overlapping", {0.2f, 0.6f}, {0.4f, 0.8f}, false},
        {"new lower bound on the current upper one", {0.2f, 0.5f}, {0.5f, 0.7f}, true},
        {"no upper bound in force", {0.0f, 0.0f}, {0.5f, 0.9f}, false},
    };
    Atlas* atlas = OpenAtlas("Model Brain");
    for (const BoxCase& c : cases) {
        BrainExpressionModel model(atlas);
        // Setting the upper bound again after the lower one leaves both bounds as given, which the
        // ASSERT checks before the bookmark is applied.
        model.SetCuttingPlane(1, c.current[1], false, false);
        model.SetCuttingPlane(1, c.current[0], true, false);
        model.SetCuttingPlane(1, c.current[1], false, false);
        ASSERT_EQ(Box(model, 1), c.current) << c.name;

        Bookmark box("Box", kBookmarkClippingPlanes);
        // Axes 0 and 2 get {0, 1}. Only axis 1 is watched below.
        box.cuttingPlanes = {Bookmark::Range{0, 1}, c.bookmarked, Bookmark::Range{0, 1}};
        RecordingListener listener;
        std::vector<std::array<float, 2>> boxes;
        // Reads the box from inside each notification for axis 1, so the state between the two
        // setter calls is seen.
        listener.react = [&](int event, BrainExpressionModel* changed, int axis) {
            if (event == kEventCuttingPlaneMoved && axis == 1)
                boxes.push_back(Box(*changed, 1));
        };
        model.AddListener(&listener);
        box.ApplyTo(&model);

        EXPECT_EQ(Box(model, 1), c.bookmarked) << c.name;
        // The same two setter calls, each moving its bound once.
        std::array<float, 2> halfway = c.upperFirst ? std::array<float, 2>{c.current[0], c.bookmarked[1]}
                                                    : std::array<float, 2>{c.bookmarked[0], c.current[1]};
        EXPECT_THAT(boxes, ElementsAre(halfway, c.bookmarked)) << c.name;
    }
}

TEST_F(BookmarkTest, ThresholdsPartCarriesTheColourMode)
{
    Atlas* atlas = OpenAtlas("Model Brain");
    BrainExpressionModel model(atlas);
    // A mode other than the current one, so that the change to 3 below shows.
    int otherMode = model.GetGeneColorMode() == 0 ? 1 : 0;
    model.SetGeneColorMode(otherMode, false);
    ASSERT_EQ(model.GetGeneColorMode(), otherMode);

    // As the file reader leaves it: mode 3, the window without bounds.
    Bookmark thresholds("Read", kBookmarkThresholds);
    // The lower bound of 256 lies above the upper bound of -256. Once applied, the model's window
    // ends with both ends at -256.
    thresholds.expressionWindow = {256.0f, -256.0f};
    thresholds.ApplyTo(&model);
    // Only the thresholds bit is set, yet the colour mode changes, so the mode travels with that
    // part.
    EXPECT_EQ(model.GetGeneColorMode(), 3);
    EXPECT_THAT(std::vector<float>(model.GetExpressionWindow(), model.GetExpressionWindow() + 2),
                ElementsAre(-256.0f, -256.0f));
}

}
