/*
 * Tests how a brain scene view turns mouse presses, moves and leaves into picks, pans and button
 * actions. The fixture opens a 200 by 150 offscreen scene, narrows what is drawn with ShowOnly,
 * and uses Project to find the window pixel of a model-space point, so that a press lands on a
 * chosen structure, slice, sample or volume point. Each pick is judged by the model state it
 * changes: the highlighted structure, the probe, the seed or the picked point. Subclasses add
 * volume rendering with an injection site reported by a recording volume layer factory, and a
 * second view whose close and zoom buttons are driven directly.
 */
#include "../BrainSceneFixture.h"
#include "RecordingVolumeLayers.h"

#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "atlas/PointSet.h"
#include "atlas/StructureMeshSet.h"
#include "core/UserPreferences.h"
#include "data/Expressor.h"
#include "data/MicroarrayExpression.h"
#include "gl/MouseListener.h"
#include "platform/SettingsStore.h"
#include "scene/common/GLStateReader.h"
#include "scene/space/BrainSceneView.h"
#include "scene/space/ViewExtent.h"
#include "scene/volumes/VolumeLayers.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <memory>

namespace {

// Window size for every test; On flips y with this height, so views must be opened at it.
constexpr int ViewWidth = 200;
constexpr int ViewHeight = 150;

// A window position (y downwards) and its depth.
struct WindowPoint
{
    int x;
    int y;
    // Window depth as gluProject gives it; zero where only the position matters.
    double depth;
};

class SceneViewInputTest : public BrainSceneTest
{
protected:
    // The renderer's view at that position, the first one by default.
    BrainSceneView& View(int index = 0) { return *renderer->GetViews()[static_cast<std::size_t>(index)]; }

    const BrainStructure* Structure(const char* acronym)
    {
        // The tests compare the returned pointers with the model's highlighted structure.
        return atlas->GetOntology()->FindStructureByAcronym(acronym);
    }

    // Only these structures shown, no slices, opaque meshes.
    void ShowOnly(std::vector<const BrainStructure*> structures)
    {
        // Starts from the ontology's fresh mask and adds only each listed structure's own mask, so
        // an empty list shows no structure.
        StructureMask mask = atlas->GetOntology()->CreateStructureMask();
        for (const BrainStructure* structure : structures)
            mask.Merge(structure->selfMask, true);
        model->SetAtlasStructures(mask, false);
        // All three slice planes are hidden so that a press cannot land on a slice.
        for (int axis = 0; axis < 3; ++axis)
            model->SetMprPlaneVisible(axis, false, false);
        // Style 0 is the opaque one; the translucent test later switches to style 1.
        model->SetMeshDisplayStyle(0, false);
    }

    // Where a point of the view's model space lands in the window.
    WindowPoint Project(BrainSceneView& view, const float point[3])
    {
        // The viewport and model transform are applied as the view draws, so the matrices read
        // back are the ones behind the picture; the push and pop leave the matrix stack as it was.
        view.ApplyViewport();
        glPushMatrix();
        view.ApplyModelTransform();
        const GLViewState state = CurrentContextStateReader()->ReadViewState();
        glPopMatrix();
        // gluProject takes GLdouble arrays, so both matrices are copied element by element.
        double modelView[16], projection[16];
        for (int i = 0; i < 16; ++i) {
            modelView[i] = state.modelView.m[i];
            projection[i] = state.projection.m[i];
        }
        double x = 0, y = 0, z = 0;
        gluProject(point[0], point[1], point[2], modelView, projection, state.viewport, &x, &y, &z);
        // gluProject counts y upwards from the bottom; subtracting from the height minus one turns
        // it into a row from the top, so y 0 in a 150-high window becomes row 149.
        return {static_cast<int>(std::lround(x)), renderer->GetHeight() - 1 - static_cast<int>(std::lround(y)), z};
    }

    const float* CentreOf(const BrainStructure* structure)
    {
        // The structure's centre from the first space's mesh set, used as a three-float point.
        return atlas->GetSpace(0)->GetMeshSet()->GetStructureCenter(structure);
    }

    // A data set with one sample at the point, in the structure, shown by
    // every rule of the model.
    MicroarrayExpression* AddSampleAt(const float point[3], const BrainStructure* structure)
    {
        auto dataSet = std::make_shared<MicroarrayExpression>("gene", "GEN", "P1", 77, 1, 1);
        dataSet->id = 77;
        auto points = std::make_shared<PointSet>();
        SamplePoint sample;
        sample.x = point[0];
        sample.y = point[1];
        sample.z = point[2];
        sample.index = 0;
        sample.id = 11;
        // The structure id ties the sample to the structure, so it is inside it for the pick.
        sample.structureId = structure->databaseId;
        points->GetPoints().push_back(sample);
        const float value = 1.0f;
        dataSet->SetSampleValues(&value, points, atlas->GetSpace(0));
        // The full structure filter and the zero thresholds keep the sample from being filtered
        // out.
        model->SetExpressionFilter(atlas->GetOntology()->CreateFullStructureMask(), false);
        model->SetGeneColorMode(0, false);
        model->SetExpressionLevelThreshold(0, 0, false);
        model->SetExpressionDensityThreshold(0, 0, false);
        model->AddGene(dataSet, true);
        // The local shared pointer ends here, so the raw pointer stays valid only while something
        // else, such as the model given it by AddGene, still holds the data set.
        return dataSet.get();
    }

    // Goes through the display, so the press takes the renderer's whole mouse path rather than one
    // view's Pick.
    void Press(const WindowPoint& at, int modifiers = 0) { display->SendMouseDown(MouseButtonLeft, at.x, at.y, modifiers); }
};

TEST_F(SceneViewInputTest, ClickOnAStructureHighlightsItAndControlCentresOnIt)
{
    Open({}, ViewWidth, ViewHeight);
    // With animation speed zero the control press centres at once, so the origin can be checked
    // right after.
    UserPreferences::Instance()->SetBookmarkAnimationSpeed(0);
    const BrainStructure* target = Structure("TH");
    ShowOnly({target});
    const WindowPoint at = Project(View(), CentreOf(target));
    // Another structure is highlighted first, so the press visibly changes the highlight.
    model->SetHighlightedStructure(Structure("CB"), false);

    Press(at);
    EXPECT_EQ(model->GetHighlightedStructure(), target);
    // No mouse receiver is kept, so the plain press starts no drag.
    EXPECT_EQ(renderer->GetMouseReceiver(), nullptr) << "handled at once";
    EXPECT_EQ(model->GetOrigin()[0], 0.0f);
    // Released before the next press so the two presses stay separate.
    display->SendMouseUp(MouseButtonLeft, at.x, at.y);

    Press(at, ModifierControl);
    EXPECT_EQ(model->GetHighlightedStructure(), target);
    // Centred: the structure's centre now projects onto the window's centre.
    const WindowPoint moved = Project(View(), CentreOf(target));
    // The view's centre in x, so for a view spanning the whole window 0 + 200 / 2 = 100; one pixel
    // of slack covers rounding.
    EXPECT_NEAR(moved.x, View().GetX() + View().GetWidth() / 2, 1);
    // moved.y is a row from the top; flipping it gives the upward y the view's own position uses.
    EXPECT_NEAR(ViewHeight - 1 - moved.y, View().GetY() + View().GetHeight() / 2, 1);
}

TEST_F(SceneViewInputTest, TranslucentMeshesGiveTheSampleInsideOpaqueOnesTheSurface)
{
    Open({}, ViewWidth, ViewHeight);
    const BrainStructure* target = Structure("TH");
    ShowOnly({target});
    const float* centre = CentreOf(target);
    MicroarrayExpression* dataSet = AddSampleAt(centre, target);
    // The model reports its probe by address, so the exact expressor of the first space is kept.
    Expressor* sample = &dataSet->GetExpressors(atlas->GetSpace(0))->front();
    const WindowPoint at = Project(View(), centre);

    // A pick on a mesh or sample returns no tool.
    EXPECT_EQ(View().Pick(at.x, at.y, false, renderer->GetMovePlaneTool()), nullptr);
    EXPECT_EQ(model->GetHighlightedStructure(), target) << "opaque: the surface in front wins";
    EXPECT_EQ(model->GetProbeExpressor(), nullptr);

    // Style 1 makes meshes translucent, so the ray passes the surface and finds the sample inside.
    model->SetMeshDisplayStyle(1, false);
    EXPECT_EQ(View().Pick(at.x, at.y, false, renderer->GetMovePlaneTool()), nullptr);
    EXPECT_EQ(model->GetProbeExpressor(), sample) << "translucent: the sample behind the surface";
    EXPECT_EQ(model->GetProbeGene(), dataSet);
    EXPECT_EQ(model->GetProbeSpace(), atlas->GetSpace(0));

    // With the clipping box shown, samples are not picked: its nearest face
    // takes the press.
    model->SetProbe(nullptr, nullptr, nullptr, false);
    model->SetCuttingPlanesVisible(true, false);
    EXPECT_EQ(View().Pick(at.x, at.y, false, renderer->GetMovePlaneTool()), renderer->GetMovePlaneTool());
    EXPECT_EQ(model->GetProbeExpressor(), nullptr);
}

TEST_F(SceneViewInputTest, PressOnASliceReturnsTheMovePlaneTool)
{
    Open({}, ViewWidth, ViewHeight);
    ShowOnly({});
    for (int axis = 0; axis < 3; ++axis) {
        // All three planes at 0.5 cross at the volume's middle, where the press goes.
        model->SetMprPlanePosition(axis, 0.5f, false);
        model->SetMprPlaneVisible(axis, true, false);
    }
    const unsigned* dimensions = atlas->GetSpace(0)->GetDimensions();
    // Half of each dimension: the point where the three planes meet.
    const float middle[3] = {dimensions[0] / 2.0f, dimensions[1] / 2.0f, dimensions[2] / 2.0f};
    const WindowPoint at = Project(View(), middle);

    EXPECT_EQ(View().Pick(at.x, at.y, false, renderer->GetMovePlaneTool()), renderer->GetMovePlaneTool());
}

TEST_F(SceneViewInputTest, NothingHitResetsTheSectionImageAndSelection)
{
    Open({}, ViewWidth, ViewHeight);
    ShowOnly({});
    model->SetHighlightedStructure(Structure("TH"), false);

    // Pixel (2, 2) near the top left corner, where nothing is drawn.
    EXPECT_EQ(View().Pick(2, 2, false, renderer->GetMovePlaneTool()), nullptr);
    EXPECT_EQ(model->GetHighlightedStructure(), nullptr);
}

TEST_F(SceneViewInputTest, ViewWithoutAreaNeitherPicksNorPans)
{
    Open({}, ViewWidth, ViewHeight);
    ShowOnly({});
    // Built directly and given no viewport, so the view has no area to cast a ray from.
    BrainSceneView bare(renderer.get(), atlas->GetSpace(0));
    model->SetHighlightedStructure(Structure("TH"), false);

    EXPECT_EQ(bare.Pick(2, 2, false, renderer->GetMovePlaneTool()), nullptr);
    EXPECT_EQ(model->GetHighlightedStructure(), Structure("TH")) << "no ray, so nothing was reset";

    // Panning a view without area leaves every axis of the origin at zero.
    bare.Pan(10, 10);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(model->GetOrigin()[axis], 0.0f);
}

TEST_F(SceneViewInputTest, PanMovesTheOriginByPixelsOverThePixelsPerUnit)
{
    Open({}, ViewWidth, ViewHeight);
    BrainSceneView& view = View();
    model->SetZoom(50, false);
    // The extent computed as the view does it; its horizontal span in units over the view's width
    // in pixels gives pixels per unit.
    const ViewExtent extent = ComputeViewExtent(atlas->GetMaxPhysicalSize(), atlas->GetSpace(0)->GetViewVolumeSpacing(),
                                                view.GetWidth(), view.GetHeight());
    const float pixelsPerUnit = static_cast<float>(view.GetWidth()) / static_cast<float>(extent.horizontal);

    // Origin moves by pixels over pixels per unit: with 0.5 pixels per unit, x becomes 20 and y
    // becomes -8.
    view.Pan(10, -4);
    // No rotation: x follows dx and y follows dy.
    EXPECT_NEAR(model->GetOrigin()[0], 10 / pixelsPerUnit, 1e-4);
    EXPECT_NEAR(model->GetOrigin()[1], -4 / pixelsPerUnit, 1e-4);
    EXPECT_NEAR(model->GetOrigin()[2], 0, 1e-6);
}

TEST_F(SceneViewInputTest, VolumeDepthIsComparedAsADistanceAlongTheRay)
{
    Open({"--id", "378", "--service-base", "http://127.0.0.1:9"}, ViewWidth, ViewHeight);
    SettingsStore::Instance().WriteProfileInt("Settings", "VolumeRenderingActive", 1);
    // The preferences object is destroyed after the setting is written, so a later Instance call
    // does not reuse one built before volume rendering was on.
    UserPreferences::DestroyInstance();
    RecordingVolumeLayerFactory volumes;
    // The recording factory lets the test set the depth the volume reports at any pixel.
    SetVolumeLayerFactory(&volumes);
    AtlasSpace* space = atlas->GetSpace(0);
    // A view made after the factory is installed, so its data-set volume comes from it; the assert
    // checks that one was made.
    BrainSceneView view(renderer.get(), space);
    view.SetVisible(true);
    view.SetViewport(0, 0, ViewWidth, ViewHeight);
    ASSERT_NE(view.GetDataSetVolume(), nullptr);
    ShowOnly({});
    const unsigned* dimensions = space->GetDimensions();
    const float middle[3] = {dimensions[0] / 2.0f, dimensions[1] / 2.0f, dimensions[2] / 2.0f};
    const WindowPoint atMiddle = Project(view, middle);

    // Depth 1.0 is the far end of the window depth range, the background.
    volumes.volumeDepth = 1.0f;
    EXPECT_EQ(view.Pick(atMiddle.x, atMiddle.y, false, renderer->GetMovePlaneTool()), nullptr);
    EXPECT_EQ(model->GetSeedSpace(), nullptr) << "the background places nothing";

    // The middle point's own window depth, so the volume is hit exactly there.
    volumes.volumeDepth = static_cast<float>(atMiddle.depth);
    EXPECT_EQ(view.Pick(atMiddle.x, atMiddle.y, false, renderer->GetMovePlaneTool()), nullptr);
    ASSERT_EQ(model->GetSeedSpace(), space);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(model->GetSeedPosition()[axis], 0.5f, 0.03f) << "the seed at the volume's point, axis " << axis;

    // The volume seen at a structure's centre lies behind the structure's
    // surface, although its window depth is far below the surface's distance.
    const BrainStructure* target = Structure("TH");
    ShowOnly({target});
    const WindowPoint atTarget = Project(view, CentreOf(target));
    volumes.volumeDepth = static_cast<float>(atTarget.depth);
    model->SetSeedVisible(false, false);
    // The seed is copied before the press to prove that the structure hit leaves it unchanged.
    const float before[3] = {model->GetSeedPosition()[0], model->GetSeedPosition()[1], model->GetSeedPosition()[2]};
    EXPECT_EQ(view.Pick(atTarget.x, atTarget.y, false, renderer->GetMovePlaneTool()), nullptr);
    EXPECT_EQ(model->GetHighlightedStructure(), target);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(model->GetSeedPosition()[axis], before[axis]);
    // Unhooks the factory before the local recorder goes out of scope.
    SetVolumeLayerFactory(nullptr);
}

// Atlas 378 of the stand-in service with volume rendering on and a
// projection map whose every ray meets one injection site.
class InjectionSitePickTest : public SceneViewInputTest
{
protected:
    void OpenWithSite(bool withProjectionUrls)
    {
        // Without projection addresses the atlas description is edited before the atlas is opened.
        if (!withProjectionUrls) {
            prepareAtlas = [](const std::filesystem::path& folder) {
                std::ifstream in(folder / "Info.xml");
                std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                in.close();
                // The first 14 characters of the match are exactly the project attribute with its
                // quotes, so only its value changes and the base attribute after it stays; if the
                // text is absent, find gives npos and replace throws std::out_of_range.
                text.replace(text.find("project=\"0378\" base="), 14, "project=\"0379\"");
                std::ofstream(folder / "Info.xml") << text;
            };
        }
        Open({"--demo-atlas", "378", "--service-base", "http://127.0.0.1:9"}, ViewWidth, ViewHeight);
        SettingsStore::Instance().WriteProfileInt("Settings", "VolumeRenderingActive", 1);
        UserPreferences::DestroyInstance();
        // Every ray reports this site; its path ends at voxel (10, 20, 30).
        volumes.injectionSiteHit = true;
        volumes.injectionSite.experimentId = 4242;
        volumes.injectionSite.path = {{1, 1, 1}, {10, 20, 30}};
        SetVolumeLayerFactory(&volumes);
        // The view is made after the factory is installed so that its layers come from it.
        view = std::make_unique<BrainSceneView>(renderer.get(), atlas->GetSpace(0));
        view->SetVisible(true);
        view->SetViewport(0, 0, ViewWidth, ViewHeight);
        ShowOnly({});
    }
    void TearDown() override
    {
        // The view goes first, while the factory that made its layers is still installed.
        view.reset();
        SetVolumeLayerFactory(nullptr);
    }

    RecordingVolumeLayerFactory volumes;
    std::unique_ptr<BrainSceneView> view;
};

TEST_F(InjectionSitePickTest, APickedSiteFetchesItsExperimentAndKeepsItsEnd)
{
    OpenWithSite(true);
    ASSERT_NE(view->GetProjectionMap(), nullptr);
    EXPECT_EQ(view->Pick(ViewWidth / 2, ViewHeight / 2, false, renderer->GetMovePlaneTool()), nullptr);
    // Exactly one fetch, for the experiment id the site carries.
    EXPECT_EQ(searches.calls,
              std::vector<std::string>{"FetchDataSet http://127.0.0.1:9/atlas/378/projection/grid/4242/visualize"});
    const unsigned* dimensions = atlas->GetSpace(0)->GetDimensions();
    // The picked point is the end of the site's path as a fraction of each dimension.
    EXPECT_FLOAT_EQ(model->GetPickedPoint()[0], 10.0f / static_cast<float>(dimensions[0]));
    EXPECT_FLOAT_EQ(model->GetPickedPoint()[1], 20.0f / static_cast<float>(dimensions[1]));
    EXPECT_FLOAT_EQ(model->GetPickedPoint()[2], 30.0f / static_cast<float>(dimensions[2]));

    // A site without an experiment is no hit; the press goes on to nothing.
    searches.calls.clear();
    // Experiment id 0 makes the site no hit, so the press falls through and clears the highlight.
    volumes.injectionSite.experimentId = 0;
    model->SetHighlightedStructure(Structure("TH"), false);
    EXPECT_EQ(view->Pick(ViewWidth / 2, ViewHeight / 2, false, renderer->GetMovePlaneTool()), nullptr);
    EXPECT_TRUE(searches.calls.empty());
    EXPECT_EQ(model->GetHighlightedStructure(), nullptr);
}

TEST_F(InjectionSitePickTest, AnAtlasWithoutProjectionAddressesIgnoresTheSite)
{
    OpenWithSite(false);
    model->SetHighlightedStructure(Structure("TH"), false);
    EXPECT_EQ(view->Pick(ViewWidth / 2, ViewHeight / 2, false, renderer->GetMovePlaneTool()), nullptr);
    EXPECT_TRUE(searches.calls.empty());
    // No site was picked, so the picked point stays at zero.
    EXPECT_EQ(model->GetPickedPoint()[0], 0.0f);
    EXPECT_EQ(model->GetHighlightedStructure(), Structure("TH")) << "the failed lookup ends the press";
}

// The close and zoom buttons of the first of two views, pressed directly.
class SceneViewButtonsTest : public SceneViewInputTest
{
protected:
    // Two spaces give two views, so closing one leaves another.
    void SetUp() override { Open({"--spaces", "2"}, ViewWidth, ViewHeight); }

    // The middle of a button, y downwards.
    WindowPoint On(GLTextureButton& button)
    {
        // Eight pixels right and up from the button's origin, then the upward y is flipped into a
        // row; depth is unused.
        return {button.GetX() + 8, ViewHeight - 1 - (button.GetY() + 8), 0};
    }
};

TEST_F(SceneViewButtonsTest, ReleaseOutsideTheCloseButtonKeepsTheViewAndDraggingBackShowsItPressed)
{
    BrainSceneView& view = View(0);
    const WindowPoint on = On(view.GetCloseButton());
    // Sixty pixels right and down, outside the button.
    const WindowPoint off{on.x + 60, on.y + 60, 0};

    ASSERT_FALSE(view.AreButtonsShown());
    EXPECT_TRUE(view.MouseDown(MouseButtonLeft, on.x, on.y, 0, 0)) << "hit though not shown";
    // A move answers whether the button's pressed look changed.
    EXPECT_TRUE(view.MouseMove(off.x, off.y, 0, 0)) << "released look";
    // A second move that stays off the button changes nothing, so it is not taken.
    EXPECT_FALSE(view.MouseMove(off.x + 1, off.y, 0, 0));
    EXPECT_TRUE(view.MouseMove(on.x, on.y, 0, 0)) << "pressed again";
    EXPECT_FALSE(view.MouseMove(on.x + 1, on.y, 0, 0));
    EXPECT_TRUE(view.MouseMove(off.x, off.y, 0, 0));
    // Releasing off the button is taken but does not close the view.
    EXPECT_TRUE(view.MouseUp(MouseButtonLeft, off.x, off.y, 0, 0));
    EXPECT_TRUE(view.IsVisible());
    EXPECT_EQ(renderer->GetVisibleViewCount(), 2);
}

TEST_F(SceneViewButtonsTest, CloseHidesTheViewAndClosingTheLastShowsAll)
{
    BrainSceneView& first = View(0);
    const WindowPoint close = On(first.GetCloseButton());
    first.MouseDown(MouseButtonLeft, close.x, close.y, 0, 0);
    // Press and release both on the button close the view.
    first.MouseUp(MouseButtonLeft, close.x, close.y, 0, 0);
    EXPECT_FALSE(first.IsVisible());
    EXPECT_EQ(renderer->GetVisibleViewCount(), 1);

    BrainSceneView& second = View(1);
    const WindowPoint last = On(second.GetCloseButton());
    second.MouseDown(MouseButtonLeft, last.x, last.y, 0, 0);
    second.MouseUp(MouseButtonLeft, last.x, last.y, 0, 0);
    EXPECT_EQ(renderer->GetVisibleViewCount(), 2) << "closing the last view shows all again";
}

TEST_F(SceneViewButtonsTest, ZoomShowsOnlyThisView)
{
    BrainSceneView& second = View(1);
    // Zoom must be enabled or the press below would prove nothing.
    ASSERT_TRUE(second.GetZoomButton().IsEnabled());
    const WindowPoint zoom = On(second.GetZoomButton());
    EXPECT_TRUE(second.MouseDown(MouseButtonLeft, zoom.x, zoom.y, 0, 0));
    EXPECT_TRUE(second.MouseUp(MouseButtonLeft, zoom.x, zoom.y, 0, 0));
    EXPECT_FALSE(View(0).IsVisible());
    EXPECT_TRUE(second.IsVisible());
    EXPECT_EQ(renderer->GetVisibleViewCount(), 1);
}

TEST_F(SceneViewButtonsTest, TheButtonsShowWhileThePointerIsInTheirBand)
{
    BrainSceneView& view = View(0);
    // The band runs from 12 pixels below the close button to 12 above it, in upward y: a button at
    // y 130, 16 high, gives 118 to 158.
    const int bandBottom = view.GetCloseButton().GetY() - 12;
    const int bandTop = bandBottom + view.GetCloseButton().GetHeight() + 24;
    const int x = view.GetX() + 3;
    // Turns upward y into the window rows the mouse events take.
    auto down = [](int upY) { return ViewHeight - 1 - upY; };

    const int before = display->GetRedrawRequests();
    // Entering the band shows the buttons and asks for exactly one redraw.
    EXPECT_TRUE(view.MouseMove(x, down(bandBottom + 1), 0, 0));
    EXPECT_TRUE(view.AreButtonsShown()) << "the band spans the whole width";
    EXPECT_EQ(display->GetRedrawRequests(), before + 1);
    EXPECT_FALSE(view.MouseMove(x, down(bandTop - 1), 0, 0)) << "no change, no strip: not taken";
    // bandTop itself lies outside the band, so the buttons hide.
    EXPECT_TRUE(view.MouseMove(x, down(bandTop), 0, 0));
    EXPECT_FALSE(view.AreButtonsShown());
    EXPECT_TRUE(view.MouseMove(x, down(bandBottom + 1), 0, 0));
    EXPECT_TRUE(view.MouseLeave(0));
    EXPECT_FALSE(view.AreButtonsShown());
    // A second leave changes nothing and is not taken.
    EXPECT_FALSE(view.MouseLeave(0));
}

}
