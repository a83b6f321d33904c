/*
 * Checks how BookmarkInterpolator moves a BrainExpressionModel from one bookmark to another over a
 * number of seconds. Time comes from a lambda reading the fixture's now, so each test sets now and
 * then calls Step, which returns true while the animation still runs and applies the target
 * exactly on its last call. An EventCounter listener on the model counts change events, to show
 * which values were actually set. The model's interacting state is set when an animation starts
 * moving inputs and cleared when it ends or is destroyed.
 */
#include "../MeshSetFixture.h"

#include "atlas/GeneColorModes.h"
#include "data/Bookmark.h"
#include "data/BrainExpressionModel.h"
#include "data/BrainExpressionModelListener.h"
#include "scene/tools/BookmarkInterpolator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Records every model event number in arrival order, so a test can count one kind, such as
// rotation changes.
class EventCounter : public BrainExpressionModelListener
{
public:
    void OnModelChanged(int event, BrainExpressionModel*, int) override { events.push_back(event); }
    int Count(int event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }

    std::vector<int> events;
};

// The demo atlas's model and a clock the test moves by hand.
class BookmarkAnimation : public MeshSetTest
{
protected:
    // Removing the listener in the destructor body, before members are destroyed, keeps the model
    // from calling a counter that is gone.
    BookmarkAnimation() { model->AddListener(&counter); }
    ~BookmarkAnimation() override { model->RemoveListener(&counter); }

    std::unique_ptr<BookmarkInterpolator> Animate(const Bookmark& from, const Bookmark& to, float seconds,
                                                  BrainExpressionModel* onModel = nullptr)
    {
        // The clock captures this and reads now on each call, so moving now between Steps moves
        // the animation's time; onModel falls back to the fixture's model.
        return std::make_unique<BookmarkInterpolator>(from, to, onModel ? onModel : model.get(), seconds,
                                                      [this] { return now; });
    }

    // The same demo atlas under the human atlas's id.
    std::unique_ptr<Atlas> HumanAtlas() const
    {
        fs::path human = folder / "Human Brain";
        // The copy's Info.xml has its id swapped in place; the quoted text is nine characters, so
        // exactly the old id is replaced, and IsHumanAtlasC is then checked on the result.
        fs::copy(folder / "Demo Brain", human, fs::copy_options::recursive);
        std::ifstream in(human / "Info.xml");
        std::string info((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        info.replace(info.find("id=\"9001\""), 9, "id=\"351\"");
        std::ofstream(human / "Info.xml") << info;
        return std::make_unique<Atlas>(human.string());
    }

    std::unique_ptr<BrainExpressionModel> model = std::make_unique<BrainExpressionModel>(atlas.get());
    EventCounter counter;
    // Animations start at 50, so with two seconds they end at 52 and are halfway at 51.
    double now = 50;
};

TEST_F(BookmarkAnimation, EndsOnTheFirstTickAfterTheDurationWithTheTargetExactly)
{
    Bookmark from("Temp", 0x7F, model.get());
    Bookmark to(from);
    to.zoom = 100;
    to.origin = {1, 2, 3};
    to.levelThreshold = {10, -1};
    std::unique_ptr<BookmarkInterpolator> animation = Animate(from, to, 2);
    EXPECT_TRUE(model->IsInteracting());

    // The first Step at the start time shows the start values, so zoom still reads 40.
    EXPECT_TRUE(animation->Step());
    EXPECT_EQ(model->GetZoom(), 40);
    now = 51;
    EXPECT_TRUE(animation->Step());
    // Halfway: (40 + 100) / 2 = 70 for zoom, (0 + 3) / 2 = 1.5 for origin z, and (0 + 10) / 2 = 5
    // for the lower threshold.
    EXPECT_FLOAT_EQ(model->GetZoom(), 70);
    EXPECT_FLOAT_EQ(model->GetOrigin()[2], 1.5f);
    // The open upper end slides as 260 on this atlas.
    EXPECT_FLOAT_EQ(model->GetExpressionLevelThreshold()[0], 5);
    EXPECT_FLOAT_EQ(model->GetExpressionLevelThreshold()[1], 260);
    now = 51.999;
    // Just before the end the animation still runs and the model is still interacting.
    EXPECT_TRUE(animation->Step());
    EXPECT_TRUE(model->IsInteracting());
    now = 52;
    // At exactly two seconds Step returns false and the target is applied as given, including the
    // open upper end of -1 rather than a blended number.
    EXPECT_FALSE(animation->Step());
    EXPECT_EQ(model->GetZoom(), 100);
    EXPECT_EQ(model->GetOrigin()[1], 2);
    EXPECT_EQ(model->GetExpressionLevelThreshold()[0], 10);
    EXPECT_EQ(model->GetExpressionLevelThreshold()[1], -1);
    EXPECT_FALSE(model->IsInteracting());
}

TEST_F(BookmarkAnimation, NoDurationAppliesTheTargetAtOnce)
{
    Bookmark from("Temp", 0x7F, model.get());
    Bookmark to(from);
    to.zoom = 100;
    for (float seconds : {0.0f, -1.0f}) {
        // Zoom is reset to 40 for each duration so the jump to 100 is visible on the single Step.
        model->SetZoom(40, false);
        std::unique_ptr<BookmarkInterpolator> animation = Animate(from, to, seconds);
        EXPECT_FALSE(animation->Step());
        EXPECT_EQ(model->GetZoom(), 100);
    }
}

TEST_F(BookmarkAnimation, RotationsWithANegativeDotFollowTheLongerArc)
{
    Bookmark from("Temp", 0x04);
    from.rotation = {0, 0, 0, 1};
    Bookmark to("Target", 0x04);
    to.rotation = {0, 0.6f, 0, -0.8f};
    // The dot product is -0.8, so the interpolator is expected not to flip the target to its
    // nearer twin.
    std::unique_ptr<BookmarkInterpolator> animation = Animate(from, to, 2);
    animation->Step();
    now += 1;
    animation->Step();
    // Halfway along the longer arc: half its angle from both ends, and on
    // the far side of the start from the target's nearer twin (0, -0.6, 0, 0.8).
    const float* q = model->GetRotation();
    // acos(-0.8) is about 2.498 radians; halfway is 1.249 from each end, so w is cos(1.249), about
    // 0.316, and y about 0.949.
    double half = std::cos(std::acos(-0.8) / 2);
    EXPECT_NEAR(q[3], half, 1e-5);
    EXPECT_NEAR(0.6 * q[1] - 0.8 * q[3], half, 1e-5);
    EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0, 1e-5);
    EXPECT_GT(q[1], 0.9f);
}

TEST_F(BookmarkAnimation, NoAngleToBlendGivesTheTargetRotationOnce)
{
    // Opposite quaternions: the same rotation, but no plane to blend in.
    Bookmark from("Temp", 0x04);
    from.rotation = {0.6f, 0, 0, 0.8f};
    Bookmark to("Target", 0x04);
    to.rotation = {-0.6f, 0, 0, -0.8f};
    std::unique_ptr<BookmarkInterpolator> animation = Animate(from, to, 2);
    // With opposite quaternions the first Step already sets the target rotation.
    animation->Step();
    EXPECT_EQ(std::vector<float>(model->GetRotation(), model->GetRotation() + 4),
              (std::vector<float>{-0.6f, 0, 0, -0.8f}));
    int rotations = counter.Count(kEventRotationChanged);
    now += 1;
    animation->Step();
    // The later Step sends no further rotation event, since the rotation is already final.
    EXPECT_EQ(counter.Count(kEventRotationChanged), rotations);

    const float q[4] = {0, 0, 0, 1};
    float out[4] = {9, 9, 9, 9};
    // Equal ends give false and write the input back into out.
    EXPECT_FALSE(animation->Slerp(q, q, out, 0.5));
    EXPECT_EQ(std::vector<float>(out, out + 4), std::vector<float>(q, q + 4));
    // A start of no rotation at all never reaches the model as a blend.
    const float none[4] = {0, 0, 0, 0};
    EXPECT_FALSE(animation->Slerp(none, q, out, 0));
    EXPECT_EQ(out[3], 1);
}

TEST_F(BookmarkAnimation, UnplacedSectionJumpsAtTheEndWhilePlacedOnesSlide)
{
    // Plane 0 starts at 0.1 in the model while the start bookmark holds -1 for it, so it has no
    // start to slide from.
    model->SetMprPlanePosition(0, 0.1f, false);
    Bookmark from("Temp", 0x10);
    from.mprPlanePositions = {-1, 0.2f, 0.3f};
    Bookmark to("Target", 0x10);
    to.mprPlanePositions = {0.8f, 0.6f, 0.3f};
    to.mprPlaneVisible = {true, true, false};
    std::unique_ptr<BookmarkInterpolator> animation = Animate(from, to, 2);
    animation->Step();
    // Visibility comes from the target and is set on the first Step, even for a plane whose
    // position does not change.
    EXPECT_TRUE(model->IsMprPlaneVisible(0));
    EXPECT_FALSE(model->IsMprPlaneVisible(2));
    now += 1;
    animation->Step();
    EXPECT_FLOAT_EQ(model->GetMprPlanePosition(0), 0.1f);
    // Plane 1 slides (0.2 + 0.6) / 2 = 0.4; plane 0 keeps 0.1 until the last Step sets 0.8.
    EXPECT_FLOAT_EQ(model->GetMprPlanePosition(1), 0.4f);
    // Two plane-moved events by the halfway Step, though all three planes appear in the bookmarks.
    EXPECT_EQ(counter.Count(kEventMprPlaneMoved), 2);
    now += 1;
    EXPECT_FALSE(animation->Step());
    EXPECT_FLOAT_EQ(model->GetMprPlanePosition(0), 0.8f);
}

TEST_F(BookmarkAnimation, OpenUpperThresholdsSlideFrom260And100ExceptOnTheHumanAtlas)
{
    Bookmark from("Temp", 0x40);
    from.levelThreshold = {0, -1};
    from.densityThreshold = {0, -1};
    from.expressionWindow = {0, 255};
    Bookmark to(from);
    to.levelThreshold = {0, 130};
    to.densityThreshold = {0, 50};

    // Each run restarts the clock at 50 and reads both upper thresholds at the halfway time.
    auto halfway = [&](BrainExpressionModel* onModel) {
        now = 50;
        std::unique_ptr<BookmarkInterpolator> animation = Animate(from, to, 2, onModel);
        animation->Step();
        now = 51;
        animation->Step();
        return std::array<float, 2>{onModel->GetExpressionLevelThreshold()[1],
                                    onModel->GetExpressionDensityThreshold()[1]};
    };
    // An open upper end of -1 slides as 260 for the level and 100 for density: (260 + 130) / 2 =
    // 195 and (100 + 50) / 2 = 75.
    EXPECT_EQ(halfway(model.get()), (std::array<float, 2>{195, 75}));

    std::unique_ptr<Atlas> human = HumanAtlas();
    ASSERT_TRUE(human->IsHumanAtlasC());
    {
        BrainExpressionModel humanModel(human.get());
        // On the human atlas -1 is blended as it stands: (-1 + 130) / 2 = 64.5 and (-1 + 50) / 2 =
        // 24.5.
        EXPECT_EQ(halfway(&humanModel), (std::array<float, 2>{64.5f, 24.5f}));
    }
    // The block above has already destroyed the model using the human atlas, so the atlas can be
    // released.
    human.reset();
}

TEST_F(BookmarkAnimation, WindowBlendsOnlyBetweenModesOfTheSameRangeKind)
{
    model->SetExpressionWindow(0, 255, false);
    Bookmark from("Temp", 0x40, model.get());
    ASSERT_FALSE(atlas->GetGeneColorModes()->GetModeFlag(from.geneColorMode));
    struct Case { int mode; std::array<float, 2> halfway; };
    // Mode 2 shares the per-data-set range with the start's mode 3; mode 5
    // uses the common range.
    for (Case c : {Case{2, {50, 255}}, Case{5, {-2, 2}}}) {
        // Mode and window are reset each time so both cases start from the same state.
        model->SetGeneColorMode(from.geneColorMode, false);
        model->SetExpressionWindow(0, 255, false);
        Bookmark to(from);
        to.geneColorMode = c.mode;
        to.expressionWindow = c.mode == 5 ? std::array<float, 2>{-2, 2} : std::array<float, 2>{100, 255};
        now = 50;
        std::unique_ptr<BookmarkInterpolator> animation = Animate(from, to, 2);
        animation->Step();
        // The new colour mode is set on the first Step.
        EXPECT_EQ(model->GetGeneColorMode(), c.mode);
        now = 51;
        animation->Step();
        // Between modes of the same range kind the window blends (0 + 100) / 2 = 50; with mode 5
        // it is already at the target {-2, 2} halfway.
        EXPECT_EQ((std::array<float, 2>{model->GetExpressionWindow()[0], model->GetExpressionWindow()[1]}),
                  c.halfway)
            << c.mode;
    }
}

TEST_F(BookmarkAnimation, ModelInteractsOnlyWhileLayerInputsMove)
{
    Bookmark from("Temp", 0x7F, model.get());
    Bookmark zoomOnly(from);
    zoomOnly.zoom = 80;
    {
        // A change of zoom alone is not expected to set the model interacting.
        std::unique_ptr<BookmarkInterpolator> animation = Animate(from, zoomOnly, 2);
        EXPECT_FALSE(model->IsInteracting());
    }

    Bookmark clipped(from);
    clipped.cuttingPlanes[1] = {0.2f, 0.9f};
    {
        // A moved cutting plane sets interacting as soon as the animation is built, and it stays
        // set across Steps.
        std::unique_ptr<BookmarkInterpolator> animation = Animate(from, clipped, 2);
        EXPECT_TRUE(model->IsInteracting());
        animation->Step();
        EXPECT_TRUE(model->IsInteracting());
    }
    // Dropped before the end: the view stays where it was, interaction ends.
    EXPECT_FALSE(model->IsInteracting());
}

}
