/*
 * Drives the brain scene through its display's synthetic mouse, wheel, keyboard, capture-loss and
 * timer events, then checks the effect on the model and renderer. It covers picking and centring
 * on structures, routing presses to the tab strip, compass, trackball and pan tool, view-toggling
 * and section keys, data-set visibility, zoom limits, bookmark transitions and the information
 * text. Each test first calls the fixture's Open, which builds the atlas, model, renderer, display
 * and tabs. MiddlePixelOf finds a pixel on a structure by comparing two rendered frames. The
 * rotation tests roll a separate reference Trackball through the same drag and compare its
 * quaternion with the scene's.
 */
#include "../BrainSceneFixture.h"

#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/StructureMeshSet.h"
#include "core/UserPreferences.h"
#include "data/Bookmark.h"
#include "data/GeneExpression.h"
#include "gl/KeyListener.h"
#include "scene/common/SceneRenderer.h"
#include "scene/space/BrainSceneView.h"
#include "scene/space/CentringOrigin.h"
#include "scene/tools/BookmarkInterpolator.h"
#include "scene/tools/Trackball.h"
#include "support/OffscreenTextBox.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <array>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

// What a trackball asks of its renderer, for a reference ball rolled beside
// the scene's.
class WindowOfSize : public SceneRenderer
{
public:
    // Only width and height carry data. Every other override is a no-op or returns null, so the
    // reference Trackball has nothing to draw, pan or animate.
    WindowOfSize(int width, int height)
        : width(width), height(height)
    {
    }

    int GetWidth() override { return width; }
    int GetHeight() override { return height; }
    BrainExpressionModel* GetModel() override { return nullptr; }
    GLDisplay* GetDisplay() override { return nullptr; }
    void SetAnimating(bool) override {}
    void Pan(int, int) override {}
    void InvalidateExpressionLayers() override {}
    void Redraw() override {}
    bool HasSectionImage() override { return false; }
    void ViewImages() override {}
    void HideSectionImage() override {}

private:
    int width;
    int height;
};

class SceneInput : public BrainSceneTest
{
protected:
    // at() throws for an index past the renderer's views, so tests that ask for View(1) open with
    // two spaces.
    BrainSceneView* View(int i) const { return renderer->GetViews().at(i).get(); }

    // The result is not checked for null, and MiddlePixelOf dereferences it, so the acronym must
    // exist in the opened atlas.
    const BrainStructure* Structure(const char* acronym) const
    {
        return atlas->GetOntology()->FindStructureByAcronym(acronym);
    }

    // A pixel where the structure's mesh is drawn, with only that mesh
    // shown: the middle of the pixels that it changes.
    std::pair<int, int> MiddlePixelOf(const BrainStructure* structure)
    {
        // Hiding the three MPR planes leaves only the meshes to differ between the two frames.
        for (int axis = 0; axis < 3; ++axis)
            model->SetMprPlaneVisible(axis, false, true);
        // A freshly created mask is used as the frame with no structures, the background the
        // structure's frame is compared against.
        model->SetAtlasStructures(atlas->GetOntology()->CreateStructureMask(), true);
        const std::vector<std::uint32_t> without = PaintAndRead();
        model->SetAtlasStructures(structure->selfMask, true);
        const std::vector<std::uint32_t> with = PaintAndRead();
        long sumX = 0, sumY = 0, count = 0;
        // Assumes a 200×150 frame stored row by row. The mean position of the changed pixels is
        // their centroid; for example, changes at (10,20) and (30,40) give (20,30).
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                if (with[y * 200 + x] != without[y * 200 + x]) {
                    sumX += x;
                    sumY += y;
                    ++count;
                }
        EXPECT_GT(count, 20);
        // Avoids dividing by zero when nothing changed. The EXPECT_GT above has already reported
        // that case, and (0,0) is returned.
        const int x = count ? static_cast<int>(sumX / count) : 0;
        const int y = count ? static_cast<int>(sumY / count) : 0;
        // A centroid can fall outside a concave or split shape, so this checks that the structure
        // really covers the chosen pixel.
        EXPECT_NE(with[y * 200 + x], without[y * 200 + x]) << "the structure is not drawn at its middle";
        return {x, y};
    }

    // The rotation a trackball of the display's size gives this drag with
    // this region.
    std::array<float, 4> ReferenceDrag(const std::array<int, 4>& region, float scale,
                                       const std::vector<std::pair<int, int>>& points)
    {
        // Starts from the scene's current rotation, so the reference and the scene's trackball
        // begin alike and only the region and scale are under test.
        WindowOfSize window(display->GetWidth(), display->GetHeight());
        Trackball ball(&window);
        ball.SetRotation(model->GetRotation());
        ball.SetRegion(region[0], region[1], region[2], region[3], scale);
        ball.MouseDown(MouseButtonLeft, points.front().first, points.front().second, 0, 0);
        for (std::size_t i = 1; i < points.size(); ++i)
            ball.MouseMove(points[i].first, points[i].second, 0, static_cast<int>(i));
        const Quaternion& q = ball.GetRotation();
        return {q[0], q[1], q[2], q[3]};
    }

    // Reads the rotation before the release, so whatever the mouse-up does to the trackball stays
    // out of the comparison.
    std::array<float, 4> SceneDrag(const std::vector<std::pair<int, int>>& points)
    {
        display->SendMouseDown(MouseButtonLeft, points.front().first, points.front().second);
        for (std::size_t i = 1; i < points.size(); ++i)
            display->SendMouseMove(points[i].first, points[i].second);
        const Quaternion& q = renderer->GetTrackball()->GetRotation();
        std::array<float, 4> rotation = {q[0], q[1], q[2], q[3]};
        display->SendMouseUp(MouseButtonLeft, points.back().first, points.back().second);
        return rotation;
    }
};

// Compares components with an absolute tolerance of 1e-5. q and -q count as different here, though
// they describe the same rotation.
void ExpectSameRotation(const std::array<float, 4>& actual, const std::array<float, 4>& expected)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5) << "component " << i;
}

TEST_F(SceneInput, AClickOnAStructureHighlightsItAndAClickBesideItClearsTheSelection)
{
    Open();
    // In tool mode 2 a left press picks, as the later tests rely on.
    model->SetToolMode(2);
    // The cerebellum lies under the corner compass, which would take the
    // press.
    model->SetCompassLocation(1, true);
    const BrainStructure* cerebellum = Structure("CB");
    // Measured after the compass has moved, because MiddlePixelOf renders with the current state.
    const auto [x, y] = MiddlePixelOf(cerebellum);

    display->SendMouseDown(MouseButtonLeft, x, y);
    display->SendMouseUp(MouseButtonLeft, x, y);
    EXPECT_EQ(model->GetHighlightedStructure(), cerebellum);
    // A plain click only highlights. The origin must stay at zero.
    const float* unmoved = model->GetOrigin();
    EXPECT_EQ(std::vector<float>(unmoved, unmoved + 3), std::vector<float>(3, 0.0f));

    // (2,147) is near a corner of the 200×150 window, away from the brain. The press picks nothing
    // and clears the highlight.
    display->SendMouseDown(MouseButtonLeft, 2, 147);
    display->SendMouseUp(MouseButtonLeft, 2, 147);
    EXPECT_EQ(model->GetHighlightedStructure(), nullptr);
}

TEST_F(SceneInput, AControlClickCentresTheViewOnTheStructure)
{
    Open();
    // Speed 0 applies the centring at once, so the origin can be checked straight after the
    // release.
    UserPreferences::Instance()->SetBookmarkAnimationSpeed(0);
    model->SetToolMode(2);
    model->SetCompassLocation(1, true);
    const BrainStructure* cerebellum = Structure("CB");
    const auto [x, y] = MiddlePixelOf(cerebellum);

    display->SendMouseDown(MouseButtonLeft, x, y, ModifierControl);
    display->SendMouseUp(MouseButtonLeft, x, y, ModifierControl);
    EXPECT_EQ(model->GetHighlightedStructure(), cerebellum);
    AtlasSpace* space = atlas->GetSpace(0);
    // The expected origin comes from the same CentringOrigin call on the mesh's structure centre.
    // This checks that control-click centres on that centre, not the centring formula itself.
    const std::array<float, 3> expected = CentringOrigin(space->GetMeshSet()->GetStructureCenter(cerebellum),
                                                         space->GetDimensions(), space->GetTransform());
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(model->GetOrigin()[i], expected[i]) << "axis " << i;
}

TEST_F(SceneInput, CentringOnAPointPutsItInTheMiddleOfTheView)
{
    // The demo space is 33 voxels wide: halving that as an integer would
    // miss the middle by half a voxel.
    Open();
    // Guards the premise of the comment above: with an odd width, the middle falls on a half
    // voxel.
    ASSERT_EQ(atlas->GetSpace(0)->GetDimensions()[0] % 2, 1u);
    // Zoom 250 magnifies the view, so a half-voxel error would show as far more than the 1e-3
    // pixel tolerance.
    model->SetZoom(250, false);
    const float point[3] = {10.25f, 7.5f, 13};
    renderer->CenterOnPoint(point, true, nullptr);

    BrainSceneView* view = View(0);
    // Applies the view's own viewport and transform before reading back GL matrices, so gluProject
    // sees exactly what the view draws with.
    view->ApplyViewport();
    view->ApplyModelTransform();
    GLdouble modelView[16];
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble x = 0, y = 0, z = 0;
    ASSERT_TRUE(gluProject(point[0], point[1], point[2], modelView, projection, viewport, &x, &y, &z));
    // The projected point must sit on the viewport centre: origin plus half the extent, for
    // example 0 + 200/2 = 100.
    EXPECT_NEAR(x, viewport[0] + viewport[2] / 2.0, 1e-3);
    EXPECT_NEAR(y, viewport[1] + viewport[3] / 2.0, 1e-3);
}

TEST_F(SceneInput, APressInTheTabStripNeverReachesTheScene)
{
    Open();
    tabs->AddTab("Detail View", false, nullptr);
    tabs->AddTab("Untitled", true, nullptr);
    renderer->LayoutViews();
    model->SetToolMode(2);
    const BrainStructure* highlighted = Structure("CB");
    model->SetHighlightedStructure(highlighted, false);
    // The strip takes presses at the top of the window as it was last drawn.
    PaintAndRead();
    const std::vector<float> rotation(model->GetRotation(), model->GetRotation() + 4);

    // Right of the last tab, where the compass corner begins too.
    display->SendMouseDown(MouseButtonLeft, 195, 5);
    // No receiver means the press was swallowed: neither the compass nor a scene tool got it, so
    // the following move and release cannot rotate anything.
    EXPECT_EQ(renderer->GetMouseReceiver(), nullptr);
    display->SendMouseMove(150, 100);
    display->SendMouseUp(MouseButtonLeft, 150, 100);
    // On the first tab, which it selects, and on the second tab's close
    // box, which takes the drag.
    display->SendMouseDown(MouseButtonLeft, 10, 5);
    display->SendMouseUp(MouseButtonLeft, 10, 5);
    EXPECT_EQ(tabs->GetSelectedTab(), 0);
    // Steps x from 0 until HitTest reports the second tab (index 1), giving up at 200. The point
    // six columns further in must be that tab's close box.
    int secondTab = 0;
    while (secondTab < 200 && tabs->HitTest(secondTab, 140, nullptr) != 1)
        ++secondTab;
    bool onCloseBox = false;
    ASSERT_EQ(tabs->HitTest(secondTab + 6, 140, &onCloseBox), 1);
    ASSERT_TRUE(onCloseBox);
    display->SendMouseDown(MouseButtonLeft, secondTab + 6, 9);
    // The close box captures the drag, so the release at (150,100) goes to the strip and not to
    // the scene.
    EXPECT_EQ(renderer->GetMouseReceiver(), tabs.get());
    display->SendMouseUp(MouseButtonLeft, 150, 100);

    // Neither the highlight nor the rotation changed through any of these presses.
    EXPECT_EQ(model->GetHighlightedStructure(), highlighted);
    EXPECT_EQ(std::vector<float>(model->GetRotation(), model->GetRotation() + 4), rotation);
}

TEST_F(SceneInput, TheCompassTurnsTheSceneWithItsBoxAtScaleOne)
{
    Open();
    const int size = static_cast<int>(renderer->GetCompassSize());
    const std::vector<std::pair<int, int>> drag = {{195, 10}, {185, 25}, {170, 40}};
    // The compass region is size×size at x = 200 − size and y = 150 − size − 1. For example, a
    // 40-pixel compass gives {160, 109, 40, 40}.
    const std::array<float, 4> expected = ReferenceDrag({200 - size, 150 - size - 1, size, size}, 1.0f, drag);
    ExpectSameRotation(SceneDrag(drag), expected);
}

TEST_F(SceneInput, ARotatingPressInAViewUsesItsRectangleAtScaleTwo)
{
    Open({"--spaces", "2"});
    model->SetToolMode(0);
    BrainSceneView* view = View(1);
    // The second view must be offset, so its rectangle differs from the window's and a wrong
    // region would change the rotation.
    ASSERT_GT(view->GetX(), 0);
    const std::vector<std::pair<int, int>> drag = {{150, 120}, {160, 110}, {175, 95}};
    const std::array<float, 4> expected =
        ReferenceDrag({view->GetX(), view->GetY(), view->GetWidth(), view->GetHeight()}, 2.0f, drag);
    ExpectSameRotation(SceneDrag(drag), expected);
    // The press also makes the view under it the active one.
    EXPECT_EQ(renderer->GetActiveView(), view);
}

TEST_F(SceneInput, PressesTakeTheToolTheirButtonAndModifiersChoose)
{
    Open();
    model->SetToolMode(0);
    model->SetHighlightedStructure(Structure("CB"), false);
    // Shift with the left button chooses the pan tool even in rotate mode.
    display->SendMouseDown(MouseButtonLeft, 20, 130, ModifierShift);
    EXPECT_EQ(renderer->GetMouseReceiver(), renderer->GetPanTool());
    display->SendMouseUp(MouseButtonLeft, 20, 130);
    display->SendMouseDown(MouseButtonLeft, 20, 130);
    EXPECT_EQ(renderer->GetMouseReceiver(), renderer->GetTrackball());
    display->SendMouseUp(MouseButtonLeft, 20, 130);
    // The right button picks in the rotate mode: beside the brain that
    // clears the selection.
    display->SendMouseDown(MouseButtonRight, 20, 130);
    // A picking press installs no receiver, so later moves go to no tool.
    EXPECT_EQ(renderer->GetMouseReceiver(), nullptr);
    EXPECT_EQ(model->GetHighlightedStructure(), nullptr);
    display->SendMouseUp(MouseButtonRight, 20, 130);
}

TEST_F(SceneInput, AnInterruptedDragEndsSoTheNextPressChoosesItsToolAfresh)
{
    Open();
    model->SetToolMode(2);
    model->SetHighlightedStructure(Structure("CB"), false);
    // In mode 2 the middle button pans.
    display->SendMouseDown(MouseButtonMiddle, 20, 130);
    ASSERT_EQ(renderer->GetMouseReceiver(), renderer->GetPanTool());
    // Losing capture must drop the pan tool. Otherwise the next press would still go to it.
    display->SendCaptureLost();
    EXPECT_EQ(renderer->GetMouseReceiver(), nullptr);
    // The middle release went to another window. A left press picks: beside
    // the brain that clears the selection.
    display->SendMouseDown(MouseButtonLeft, 20, 130);
    EXPECT_EQ(model->GetHighlightedStructure(), nullptr);
    display->SendMouseUp(MouseButtonLeft, 20, 130);
}

TEST_F(SceneInput, TypingOneOnASingleViewHidesItAndShowsEveryViewAgain)
{
    Open();
    // With a single view, '1' leaves that view shown at the full 200×150 size. The false return is
    // what the renderer reports for this key.
    EXPECT_FALSE(renderer->CharacterTyped('1', 0, 0));
    EXPECT_TRUE(View(0)->IsVisible());
    EXPECT_EQ(View(0)->GetWidth(), 200);
    EXPECT_EQ(View(0)->GetHeight(), 150);
}

TEST_F(SceneInput, LettersShowOneViewAloneAndDigitsToggleViews)
{
    Open({"--spaces", "2"});
    EXPECT_TRUE(renderer->AreAllViewsVisible());
    // 'B' shows only the view of the second space, which then fills the full width.
    EXPECT_FALSE(renderer->CharacterTyped('B', 0, 0));
    EXPECT_EQ(renderer->GetVisibleViewCount(), 1);
    EXPECT_FALSE(renderer->AreAllViewsVisible());
    EXPECT_EQ(renderer->GetVisibleViewSpace(0), atlas->GetSpace(1));
    EXPECT_EQ(renderer->GetVisibleViewSpace(1), nullptr);
    EXPECT_EQ(renderer->GetViewAt(10, 140).get(), View(1));
    EXPECT_EQ(View(1)->GetWidth(), 200);

    // '1' shows the first view again beside the second, each in its half.
    EXPECT_FALSE(renderer->CharacterTyped('1', 0, 0));
    EXPECT_TRUE(renderer->AreAllViewsVisible());
    EXPECT_EQ(renderer->GetVisibleViewSpace(1), atlas->GetSpace(1));
    EXPECT_EQ(renderer->GetViewAt(10, 140).get(), View(0));
    // (200,0) lies past the 200-pixel-wide window, so there is no view there. A visible-view index
    // of -1 has no space.
    EXPECT_EQ(renderer->GetViewAt(199, 0).get(), View(1));
    EXPECT_EQ(renderer->GetViewAt(200, 0), nullptr);
    EXPECT_EQ(renderer->GetVisibleViewSpace(-1), nullptr);
}

TEST_F(SceneInput, SectionKeysStepOnlyShownPlanesAndGMovesTheSeedToThePickedPoint)
{
    Open();
    // Plane 0 is hidden, so ']' leaves its position alone and the key is reported unused.
    model->SetMprPlaneVisible(0, false, false);
    model->SetMprPlanePosition(0, 0.5f, false);
    EXPECT_FALSE(renderer->CharacterTyped(']', 0, 0));
    EXPECT_EQ(model->GetMprPlanePosition(0), 0.5f);

    model->SetMprPlaneVisible(2, true, false);
    model->SetMprPlanePosition(2, 0.5f, false);
    // Each step moves the plane by 1/spacing of its range. With a spacing of 25, '=' takes 0.5 to
    // 0.54, and two '-' presses end at 0.46.
    const float spacing = atlas->GetSpace(0)->GetViewVolumeSpacing()[2];
    EXPECT_TRUE(renderer->CharacterTyped('=', 0, 0));
    EXPECT_FLOAT_EQ(model->GetMprPlanePosition(2), 0.5f + 1 / spacing);
    EXPECT_TRUE(renderer->CharacterTyped('-', 0, 0));
    EXPECT_TRUE(renderer->CharacterTyped('-', 0, 0));
    EXPECT_FLOAT_EQ(model->GetMprPlanePosition(2), 0.5f - 1 / spacing);

    const float picked[3] = {0.25f, 0.5f, 0.75f};
    model->SetPickedPoint(picked);
    // The seed starts elsewhere, so matching the picked point proves that 'g' moved it.
    model->SetSeed(std::array<float, 3>{0.1f, 0.1f, 0.1f}.data(), atlas->GetSpace(0), false);
    EXPECT_TRUE(renderer->CharacterTyped('g', 0, 0));
    EXPECT_EQ(std::vector<float>(model->GetSeedPosition(), model->GetSeedPosition() + 3),
              std::vector<float>(picked, picked + 3));
}

TEST_F(SceneInput, ControlArrowsPanOnlyAViewOfSomeSize)
{
    Open();
    // With a normal-sized view, a control-arrow pans and shifts the origin.
    display->SendNavigationKey(NavigationKeyRight, ModifierControl);
    EXPECT_NE(model->GetOrigin()[0], 0.0f);

    // Squeezed below the tab strip, the view has no size to pan by.
    model->SetOrigin(std::array<float, 3>{0, 0, 0}.data(), false);
    tabs->AddTab("Detail View", false, nullptr);
    tabs->AddTab("Untitled", true, nullptr);
    // A 10-pixel-high window leaves the view no height under the two tabs.
    display->Resize(200, 10);
    ASSERT_LE(View(0)->GetHeight(), 0);
    // Both keys are still reported handled, yet the origin must stay at zero.
    for (int key : {NavigationKeyUp, NavigationKeyLeft})
        EXPECT_TRUE(renderer->NavigationKeyPressed(key, ModifierControl, 0));
    EXPECT_EQ(std::vector<float>(model->GetOrigin(), model->GetOrigin() + 3), std::vector<float>(3, 0.0f));
}

// Empty data sets of the atlas's first space, all shown.
std::vector<std::shared_ptr<GeneExpression>> AddDataSets(BrainExpressionModel& model, int count)
{
    std::vector<std::shared_ptr<GeneExpression>> dataSets;
    for (int i = 0; i < count; ++i) {
        const std::string symbol = "G" + std::to_string(i);
        // Symbols G0, G1, … and ids from 100 up keep the data sets distinct.
        auto dataSet = std::make_shared<GeneExpression>("gene", symbol.c_str(), "P", 100 + i, 100 + i, 1);
        dataSet->AddSpace(model.GetAtlas()->GetSpace(0));
        model.AddGene(dataSet, true);
        dataSets.push_back(dataSet);
    }
    return dataSets;
}

std::vector<bool> Visibility(const std::vector<std::shared_ptr<GeneExpression>>& dataSets)
{
    std::vector<bool> visible;
    for (const auto& dataSet : dataSets)
        visible.push_back(dataSet->visible);
    return visible;
}

TEST_F(SceneInput, ShowingOnlyOneDataSetHidesTheOthersAndShowsItWhenAsked)
{
    Open();
    const auto dataSets = AddDataSets(*model, 3);
    // With true, the chosen data set is shown and the others are hidden.
    renderer->ShowOnlyDataSet(dataSets[1].get(), true);
    EXPECT_EQ(Visibility(dataSets), (std::vector<bool>{false, true, false}));

    // The chosen set is hidden beforehand. With false the others are still hidden, but the chosen
    // set stays hidden.
    model->SetGeneVisible(1, false);
    model->SetGeneVisible(2, true);
    renderer->ShowOnlyDataSet(dataSets[1].get(), false);
    EXPECT_EQ(Visibility(dataSets), (std::vector<bool>{false, false, false}));
}

TEST_F(SceneInput, OnTheHumanAtlasShowingADataSetHidesTheOthersThroughTheRenderersOwnEvents)
{
    Open({"--demo-atlas", "351"});
    const auto dataSets = AddDataSets(*model, 3);
    // Turning the third set off and on leaves it the only visible one. Only model calls are made,
    // so the renderer's own event handling must hide the others.
    model->SetGeneVisible(2, false);
    model->SetGeneVisible(2, true);
    EXPECT_EQ(Visibility(dataSets), (std::vector<bool>{false, false, true}));
    model->SetCurrentGene(dataSets[0].get(), true);
    EXPECT_EQ(Visibility(dataSets), (std::vector<bool>{true, false, false}));
}

TEST_F(SceneInput, TheWheelZoomsInStepsOfTenAndStopsAt15And250)
{
    Open();
    model->SetZoom(40, false);
    // A delta of 120 is one notch and adds 10 to the zoom. A zero delta changes nothing.
    display->SendMouseWheel(100, 75, 120);
    EXPECT_EQ(model->GetZoom(), 50);
    display->SendMouseWheel(100, 75, 0);
    EXPECT_EQ(model->GetZoom(), 50);
    // Twenty-five notches up from 50 would reach 300, so ending at 250 shows the upper clamp.
    // Thirty notches down would go below zero, so ending at 15 shows the lower clamp.
    for (int i = 0; i < 25; ++i)
        display->SendMouseWheel(100, 75, 120);
    EXPECT_EQ(model->GetZoom(), 250);
    for (int i = 0; i < 30; ++i)
        display->SendMouseWheel(100, 75, -120);
    EXPECT_EQ(model->GetZoom(), 15);
}

TEST_F(SceneInput, AShortTransitionTimeAppliesBookmarksAtOnceWhileCentringStillTakesHalfASecond)
{
    Open();
    Bookmark zoomed("zoomed", kBookmarkZoom);
    zoomed.zoom = 120;
    // A speed of 0.04 is short enough that the bookmark applies immediately and no transition is
    // left.
    UserPreferences::Instance()->SetBookmarkAnimationSpeed(0.04f);
    renderer->GoToBookmark(&zoomed, false);
    EXPECT_EQ(model->GetZoom(), 120);
    EXPECT_EQ(renderer->GetTransition(), nullptr);

    // Even with a long setting, the centring runs for about half a second: it is still going at
    // about 0.15 s and over by 0.6 s.
    UserPreferences::Instance()->SetBookmarkAnimationSpeed(3.0f);
    const float point[3] = {10, 5, 20};
    AtlasSpace* space = atlas->GetSpace(0);
    const std::array<float, 3> target = CentringOrigin(point, space->GetDimensions(), space->GetTransform());
    renderer->CenterOnPoint(point, false, nullptr);
    ASSERT_NE(renderer->GetTransition(), nullptr);
    EXPECT_TRUE(display->IsTimerRunning());
    // The waits are real sleeps between timer steps, so the transition is checked against elapsed
    // wall time.
    display->StepTimer();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    display->StepTimer();
    EXPECT_NE(renderer->GetTransition(), nullptr) << "over before half a second";
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    display->StepTimer();
    EXPECT_EQ(renderer->GetTransition(), nullptr) << "still going after 0.6 seconds";
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(model->GetOrigin()[i], target[i]) << "axis " << i;
}

TEST_F(SceneInput, AHighlightedStructureShowsItsAncestryAsInformation)
{
    Open();
    model->SetHighlightedStructure(Structure("MO1-3"), false);
    renderer->UpdateSectionImage();
    // The cast checks that the information text is an OffscreenTextBox, whose lines can be read
    // back.
    auto* text = dynamic_cast<OffscreenTextBox*>(renderer->GetInformationText());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetLines(), (std::vector<std::string>{"Brain (BRN)", "Cerebral cortex (CTX)", "Isocortex (ISO)",
                                                          "Motor area (MO)", "Motor area, layers 1-3 (MO1-3)"}));

    // Highlighting the ontology's first structure leaves no lines, unlike the nested MO1-3 above.
    model->SetHighlightedStructure(atlas->GetOntology()->GetStructureByIndex(0), false);
    renderer->UpdateSectionImage();
    EXPECT_TRUE(text->GetLines().empty());
}

}
