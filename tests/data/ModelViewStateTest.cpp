/*
 * Tests the model's view-state setters and getters. They check which calls notify and with what
 * parameter, and how values are clamped, truncated or rejected. They also check how the two
 * clipping bounds of an axis limit each other, what a fresh model holds, and what ResetView and
 * ResetViewSettings restore. SetterCase pairs a call with its expected raw event log. Each case
 * runs on a new model with its own settings folder, so nothing stored carries over between cases.
 */
#include "ModelFixture.h"

#include "atlas/Atlas.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "support/ThrownText.h"

#include <gmock/gmock.h>

#include <cmath>
#include <stdexcept>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

using ModelViewStateTest = ModelTest;

struct SetterCase
{
    const char* name;
    std::function<void(BrainExpressionModel&)> call;
    // Raw event codes and parameters; an empty list means the call must stay silent.
    std::vector<ModelEvent> expected;
};

TEST_F(ModelViewStateTest, EachSetterSendsItsEventOnChangeOrOnEveryCallAsItsRuleSays)
{
    // The case names call these values unchanged, yet both rotation and origin expect an event,
    // unlike most setters here.
    const float quaternion[4] = {0, 0, 0, 1};
    const float zero[3] = {0, 0, 0};
    // Zoom is held to 15 to 250 and truncated, and the event carries the whole number: 300 gives
    // 250, 14.9 gives 15, 40.7 gives 40. 40 matches the fresh default and sends nothing. Section
    // positions notify even at the stored 0.5 and when clamped. Plane-of-section indices outside 0
    // to 2 are ignored without an event. Each other "unchanged" case passes the fresh value, such
    // as a volume threshold of 30 and 250.
    const std::vector<SetterCase> cases = {
        {"section position already stored", [](auto& m) { m.SetMprPlanePosition(1, 0.5f, true); }, {{5, 1}}},
        {"section position clamped", [](auto& m) { m.SetMprPlanePosition(2, 7.0f, true); }, {{5, 2}}},
        {"section position, notify off", [](auto& m) { m.SetMprPlanePosition(0, 0.2f, false); }, {}},
        {"section shown", [](auto& m) { m.SetMprPlaneVisible(0, true, true); }, {{6, 0}}},
        {"section hidden already", [](auto& m) { m.SetMprPlaneVisible(0, false, true); }, {}},
        {"section shown, notify off", [](auto& m) { m.SetMprPlaneVisible(0, true, false); }, {}},
        {"plane of section shown", [](auto& m) { m.SetSectionPlaneVisible(1, true, true); }, {{6, 0}}},
        {"plane of section out of range", [](auto& m) { m.SetSectionPlaneVisible(3, true, true); }, {}},
        {"negative plane of section", [](auto& m) { m.SetSectionPlaneVisible(-1, true, true); }, {}},
        {"clipping box shown", [](auto& m) { m.SetCuttingPlanesVisible(true, true); }, {{14, 1}}},
        {"clipping box hidden already", [](auto& m) { m.SetCuttingPlanesVisible(false, true); }, {}},
        {"clipping bound moved", [](auto& m) { m.SetCuttingPlane(2, 0.25f, true, true); }, {{13, 2}}},
        {"clipping bound already there", [](auto& m) { m.SetCuttingPlane(2, 1.0f, false, true); }, {}},
        {"rotation unchanged", [&](auto& m) { m.SetRotation(quaternion, true); }, {{10, 0}}},
        {"rotation, notify off", [&](auto& m) { m.SetRotation(quaternion, false); }, {}},
        {"origin unchanged", [&](auto& m) { m.SetOrigin(zero, true); }, {{11, 0}}},
        {"zoom above the range", [](auto& m) { m.SetZoom(300.0f, true); }, {{12, 250}}},
        {"zoom below the range", [](auto& m) { m.SetZoom(14.9f, true); }, {{12, 15}}},
        {"zoom truncated", [](auto& m) { m.SetZoom(40.7f, true); }, {{12, 40}}},
        {"zoom unchanged", [](auto& m) { m.SetZoom(40.0f, true); }, {}},
        {"level threshold unchanged", [](auto& m) { m.SetExpressionLevelThreshold(0, -1, true); }, {}},
        {"level threshold", [](auto& m) { m.SetExpressionLevelThreshold(5, -1, true); }, {{25, 0}}},
        {"density threshold unchanged", [](auto& m) { m.SetExpressionDensityThreshold(15, -1, true); }, {}},
        {"density threshold", [](auto& m) { m.SetExpressionDensityThreshold(15, 90, true); }, {{25, 0}}},
        {"volume threshold", [](auto& m) { m.SetVolumeThreshold(-5, 100, true); }, {{28, 0}}},
        {"volume threshold unchanged", [](auto& m) { m.SetVolumeThreshold(30, 250, true); }, {}},
        {"seed threshold", [](auto& m) { m.SetSeedThreshold(1, 255, true); }, {{27, 0}}},
        {"seed threshold unchanged", [](auto& m) { m.SetSeedThreshold(0, 255, true); }, {}},
        {"threshold controls hidden", [](auto& m) { m.SetThresholdControlsVisible(false, true); }, {{26, 0}}},
        {"threshold controls shown already", [](auto& m) { m.SetThresholdControlsVisible(true, true); }, {}},
        {"expression window", [](auto& m) { m.SetExpressionWindow(5, 2, true); }, {{29, 0}}},
        {"expression window unchanged", [](auto& m) { m.SetExpressionWindow(0, 255, true); }, {}},
        {"image alpha", [](auto& m) { m.SetImageAlpha(0.3f, true); }, {{23, 0}}},
        {"image alpha unchanged", [](auto& m) { m.SetImageAlpha(0.5f, true); }, {}},
        {"annotation alpha", [](auto& m) { m.SetAnnotationAlpha(0.2f, true); }, {{24, 0}}},
        {"annotation alpha unchanged", [](auto& m) { m.SetAnnotationAlpha(0.15f, true); }, {}},
        {"compass", [](auto& m) { m.SetCompassLocation(2, true); }, {{9, 2}}},
        {"compass unchanged", [](auto& m) { m.SetCompassLocation(0, true); }, {}},
        {"mesh style", [](auto& m) { m.SetMeshDisplayStyle(1, true); }, {{7, 1}}},
        {"atlas image mode", [](auto& m) { m.SetAtlasImageMode(0, true); }, {{30, 0}}},
        {"atlas image mode unchanged", [](auto& m) { m.SetAtlasImageMode(2, true); }, {}},
        {"refresh", [](auto& m) { m.RequestRefresh(); }, {{22, 0}}},
        {"tool, drag and picked point", [&](auto& m) {
             // Tool mode, interaction and the picked point must notify nobody.
             m.SetToolMode(1);
             m.SetInteracting(true);
             m.SetPickedPoint(zero);
         }, {}},
    };
    Atlas* atlas = OpenAtlas("Model Brain");
    for (const SetterCase& c : cases) {
        // Sets XDG_CONFIG_HOME to a fresh folder for this case alone, so settings written by one
        // case are not there for the next model.
        ScopedSettings settings;
        BrainExpressionModel model(atlas);
        RecordingListener listener;
        model.AddListener(&listener);
        c.call(model);
        EXPECT_THAT(listener.events, ElementsAreArray(c.expected)) << c.name;
    }
}

TEST_F(ModelViewStateTest, SettersKeepTheirValuesInRange)
{
    BrainExpressionModel model(OpenAtlas("Model Brain"));

    // Positions are clamped to 0 to 1: 7 becomes 1 and -3 becomes 0.
    model.SetMprPlanePosition(2, 7.0f, false);
    model.SetMprPlanePosition(1, -3.0f, false);
    EXPECT_FLOAT_EQ(model.GetMprPlanePosition(2), 1.0f);
    EXPECT_FLOAT_EQ(model.GetMprPlanePosition(1), 0.0f);
    // Values that are not numbers, say from a damaged bookmark, take the
    // lowest value of the range.
    model.SetMprPlanePosition(0, std::nanf(""), false);
    EXPECT_EQ(model.GetMprPlanePosition(0), 0.0f);
    // A NaN zoom falls to 15, the bottom of the zoom range.
    model.SetZoom(std::nanf(""), false);
    EXPECT_EQ(model.GetZoom(), 15.0f);

    // The demo atlas shows sagittal sections (plane 1) across its z axis.
    model.SetSectionPlaneVisible(1, true, false);
    // Index 3 is out of range for both queries and reads as false.
    EXPECT_TRUE(model.IsMprPlaneVisible(2));
    EXPECT_TRUE(model.IsSectionPlaneVisible(1));
    EXPECT_FALSE(model.IsSectionPlaneVisible(3));
    EXPECT_FALSE(model.IsMprPlaneVisible(3));

    struct Threshold
    {
        float lower, upper, storedLower, storedUpper;
    };
    // -5 and 100 store 0 and 100, clamping the lower value at 0. 120 and 100 store 100 and 100,
    // pulling the lower value down to the upper. 120 and -1 are kept as given, so an upper of -1
    // sets no limit.
    for (const Threshold& t : {Threshold{-5, 100, 0, 100}, Threshold{120, 100, 100, 100}, Threshold{120, -1, 120, -1}}) {
        model.SetVolumeThreshold(t.lower, t.upper, false);
        EXPECT_THAT(std::vector<float>(model.GetVolumeThreshold(), model.GetVolumeThreshold() + 2),
                    ElementsAre(t.storedLower, t.storedUpper))
            << t.lower << " " << t.upper;
    }

    // Only the active window changes.
    model.SetExpressionWindow(5, 2, false);
    float lower = 0;
    float upper = 0;
    // The lower value 5 is above the upper 2, so it is pulled down to 2.
    model.GetExpressionWindow(lower, upper);
    EXPECT_EQ(lower, 2.0f);
    EXPECT_EQ(upper, 2.0f);
    // The common range has its own window, still at -2.5 and 2.5, untouched by the call above.
    model.SetCommonExpressionRange(true, false);
    EXPECT_EQ(model.GetExpressionWindow()[0], -2.5f);
    EXPECT_EQ(model.GetExpressionWindow()[1], 2.5f);

    // Plane indices outside 0 to 2 throw std::invalid_argument with these exact messages, from
    // setters and from GetCuttingPlane alike.
    EXPECT_EQ(ThrownText<std::invalid_argument>([&] { model.SetMprPlanePosition(3, 0.5f, true); }),
              "Invalid MPR plane specified.");
    EXPECT_EQ(ThrownText<std::invalid_argument>([&] { model.SetMprPlanePosition(-1, 0.5f, true); }),
              "Invalid MPR plane specified.");
    EXPECT_EQ(ThrownText<std::invalid_argument>([&] { model.SetCuttingPlane(3, 0.5f, true, true); }),
              "Invalid cutting plane specified.");
    EXPECT_EQ(ThrownText<std::invalid_argument>([&] { model.GetCuttingPlane(-1, true); }),
              "Invalid cutting plane specified.");
}

TEST_F(ModelViewStateTest, ClippingBoundsKeepTheirGapWheneverTheOtherBoundIsAboveZero)
{
    BrainExpressionModel model(OpenAtlas("Model Brain"));
    model.SetCuttingPlane(0, 0.5f, false, false);
    // The upper bound is 0.5, so a lower bound of 0.7 is held to 0.4999, 0.0001 below it.
    model.SetCuttingPlane(0, 0.7f, true, false);
    EXPECT_FLOAT_EQ(model.GetCuttingPlane(0, true), 0.4999f);
    // An upper bound of 0.2 is pushed back up to 0.4999 + 0.0001 = 0.5.
    model.SetCuttingPlane(0, 0.2f, false, false);
    EXPECT_FLOAT_EQ(model.GetCuttingPlane(0, false), 0.5f);

    // A bound of 0 on the other side imposes nothing.
    model.SetCuttingPlane(1, 0.0f, false, false);
    model.SetCuttingPlane(1, 0.0f, true, false);
    RecordingListener listener;
    model.AddListener(&listener);
    // The upper bound is already 0, so this call changes nothing and sends no event.
    model.SetCuttingPlane(1, 0.0f, false, true);
    EXPECT_THAT(listener.events, IsEmpty());
    // The lower bound may rise to 0.3 above an upper bound of 0, because a zero bound imposes no
    // gap.
    model.SetCuttingPlane(1, 0.3f, true, true);
    EXPECT_FLOAT_EQ(model.GetCuttingPlane(1, true), 0.3f);
    EXPECT_THAT(listener.events, ElementsAre(ModelEvent{kEventCuttingPlaneMoved, 1}));
}

TEST_F(ModelViewStateTest, AFreshModelShowsTheAtlasDefaults)
{
    Atlas* atlas = OpenAtlas("Model Brain");
    BrainExpressionModel model(atlas);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(model.GetCuttingPlane(axis, true), 0.0f);
        EXPECT_EQ(model.GetCuttingPlane(axis, false), 1.0f);
        EXPECT_EQ(model.GetMprPlanePosition(axis), 0.5f);
        EXPECT_FALSE(model.IsMprPlaneVisible(axis));
        EXPECT_EQ(model.GetSeedPosition()[axis], 0.5f);
        EXPECT_EQ(model.GetOrigin()[axis], 0.0f);
    }
    // The fresh rotation is copied from the atlas's default rotation.
    EXPECT_THAT(std::vector<float>(model.GetRotation(), model.GetRotation() + 4),
                ElementsAreArray(atlas->GetDefaultRotation(), 4));
    EXPECT_EQ(model.GetZoom(), 40.0f);
    EXPECT_EQ(model.GetAtlasImageMode(), 2);
    EXPECT_FALSE(model.IsSeedVisible());
    EXPECT_EQ(model.GetSeedSpace(), nullptr);
    EXPECT_FALSE(model.AreCuttingPlanesVisible());
    EXPECT_EQ(model.GetExpressionDensityThreshold()[0], 15.0f);
    EXPECT_EQ(model.GetExpressionDensityThreshold()[1], -1.0f);
    EXPECT_EQ(model.GetExpressionLevelThreshold()[1], -1.0f);
    EXPECT_EQ(model.GetVolumeThreshold()[0], 30.0f);
    EXPECT_EQ(model.GetSeedThreshold()[1], 255.0f);
    EXPECT_EQ(model.GetExpressionWindow()[1], 255.0f);
    EXPECT_EQ(model.GetProbeExpressor(), nullptr);
    EXPECT_EQ(model.GetCurrentGene(), nullptr);
    // No structure is drawn: every word of the atlas mask is 0, while the expression filter starts
    // with all bits set and lets every structure through.
    EXPECT_EQ(model.GetAtlasStructures().words, std::vector<std::uint64_t>(model.GetAtlasStructures().words.size(), 0));
    EXPECT_EQ(model.GetExpressionFilter().words,
              std::vector<std::uint64_t>(model.GetExpressionFilter().words.size(), ~std::uint64_t{0}));
    // The masks must have words, or the all-zero check above would pass with nothing to check.
    EXPECT_FALSE(model.GetAtlasStructures().words.empty());
}

TEST_F(ModelViewStateTest, ResetViewSendsTheResetsOwnEventsThenTheViewReset)
{
    Atlas* atlas = OpenAtlas("Model Brain");
    BrainExpressionModel model(atlas);
    // Only axes 0 and 2 have a moved bound, so the reset reports exactly those two.
    model.SetCuttingPlane(0, 0.2f, true, false);
    model.SetCuttingPlane(2, 0.6f, false, false);
    model.SetExpressionDensityThreshold(20, -1, false);
    model.SetSeedThreshold(3, 200, false);
    model.SetExpressionLevelThreshold(9, -1, false);
    model.SetZoom(100, false);
    model.SetMprPlanePosition(1, 0.1f, false);
    const float away[3] = {5, 6, 7};
    model.SetOrigin(away, false);
    RecordingListener listener;
    model.AddListener(&listener);

    // Events follow the reset's order: the two clipping bounds, rotation, the thresholds, colour
    // mode, and the view reset last. Zoom, section position and origin return to their defaults
    // without events of their own.
    model.ResetView();
    EXPECT_THAT(listener.events, ElementsAre(ModelEvent{kEventCuttingPlaneMoved, 0}, ModelEvent{kEventCuttingPlaneMoved, 2},
                                             ModelEvent{kEventRotationChanged, 0},
                                             ModelEvent{kEventExpressionThresholdChanged, 0},
                                             ModelEvent{kEventSeedThresholdChanged, 0},
                                             ModelEvent{kEventExpressionThresholdChanged, 0},
                                             ModelEvent{kEventGeneColorModeChanged, 0}, ModelEvent{kEventViewReset, 0}));
    EXPECT_EQ(model.GetZoom(), 40.0f);
    EXPECT_EQ(model.GetMprPlanePosition(1), 0.5f);
    EXPECT_EQ(model.GetOrigin()[2], 0.0f);
    EXPECT_EQ(model.GetCuttingPlane(0, true), 0.0f);
    EXPECT_EQ(model.GetCuttingPlane(2, false), 1.0f);
}

TEST_F(ModelViewStateTest, TheResetKeepsTheSeedOfAProbedPoint)
{
    Atlas* atlas = OpenAtlas("Model Brain");
    AtlasSpace* space = atlas->GetSpace(0);
    BrainExpressionModel model(atlas);
    auto dataSet = MakeDataSet(space, 1);
    Expressor* point = AddPoint(*dataSet, space, 3.3f, 4.0f, 14.0f);
    model.AddGene(dataSet, false);
    model.SetProbe(dataSet.get(), space, point, false);
    // The seed stays on the probed point: 3.3/33, 4/20 and 14/28 of the 33 x 20 x 28 grid.
    model.ResetViewSettings();
    EXPECT_FLOAT_EQ(model.GetSeedPosition()[0], 0.1f);
    EXPECT_FLOAT_EQ(model.GetSeedPosition()[1], 0.2f);
    EXPECT_FLOAT_EQ(model.GetSeedPosition()[2], 0.5f);

    // With the probe cleared by null arguments, the reset puts the seed back at 0.5 on each axis.
    model.SetProbe(nullptr, nullptr, nullptr, false);
    model.ResetViewSettings();
    EXPECT_THAT(std::vector<float>(model.GetSeedPosition(), model.GetSeedPosition() + 3), ElementsAre(0.5f, 0.5f, 0.5f));
}

TEST_F(ModelViewStateTest, TheHumanAtlasResetsToLog2Levels)
{
    BrainExpressionModel model(OpenAtlas("Human Brain"));
    // With the common range off, the human atlas shows its own defaults: level thresholds 0 and 0,
    // and a window from 2 to 10.
    model.SetCommonExpressionRange(false, false);
    EXPECT_EQ(model.GetExpressionLevelThreshold()[0], 0.0f);
    EXPECT_EQ(model.GetExpressionLevelThreshold()[1], 0.0f);
    EXPECT_EQ(model.GetExpressionWindow()[0], 2.0f);
    EXPECT_EQ(model.GetExpressionWindow()[1], 10.0f);
}

}
