/*
 * Checks how a scene view of one atlas space chooses its volume layers, draws meshes, volumes,
 * labels, compass and buttons with the right GL state, and builds its projection and model
 * transforms. Each test opens a demo atlas through the fixture's Open. Before that, a prepareAtlas
 * hook may append ontology records or install a recording mesh set factory. The test then builds a
 * view with MakeView and renders it into the fixture framebuffer. The recording mesh sets and the
 * recording volume layer factory append strings describing clipping, blending and depth state, and
 * tests compare these logs with expected sequences; pixel helpers read frames back top row first.
 */
#include "../BrainSceneFixture.h"
#include "RecordingVolumeLayers.h"

#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "atlas/PointSet.h"
#include "atlas/StructureMeshSet.h"
#include "core/UserPreferences.h"
#include "data/GeneExpression.h"
#include "data/MicroarrayExpression.h"
#include "platform/SettingsStore.h"
#include "scene/layers/BrainMeshSet.h"
#include "scene/layers/PointSetRenderer.h"
#include "scene/space/BrainSceneView.h"
#include "scene/space/ViewExtent.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The window and view size used by most tests; the pixel helpers index frames as row * Width +
// column.
constexpr int Width = 200;
constexpr int Height = 150;

// A mesh set that notes the drawing state each time the scene draws it.
class RecordingMeshSet : public BrainMeshSet
{
public:
    // log and fail are raw pointers, so the vector and flag they point at must outlive every mesh
    // set the factory makes; RecordMeshes passes a test-local log and the fixture's failMeshes.
    RecordingMeshSet(AtlasSpace* space, std::vector<std::string>* log, const bool* fail)
        : BrainMeshSet(space), space(space), log(log), fail(fail)
    {
    }

    // Logs the state the scene set up before delegating: the clip and blend summary, whether depth
    // writes are on, the blend source factor when blending, and whether the reference record is in
    // the shown mask. It throws after logging and before drawing, so a failing frame still leaves
    // its log entry.
    void Draw(const StructureMask& shown, const BrainStructure* highlighted, bool selectionPass, int nameBase) override
    {
        GLboolean depthMask = GL_TRUE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        GLint source = 0;
        glGetIntegerv(GL_BLEND_SRC_RGB, &source);
        std::string line = "meshes " + DescribeClipAndBlend() + (depthMask ? ", depth writes" : ", no depth writes");
        if (glIsEnabled(GL_BLEND))
            line += source == GL_SRC_ALPHA ? ", source alpha" : ", other blend";
        // These tests treat the structure at ontology index 1 as the reference record; its self
        // mask meeting the shown mask decides "reference mesh".
        const BrainStructure* reference = space->GetAtlas()->GetOntology()->GetStructureByIndex(1);
        line += reference->selfMask.Intersects(shown) ? ", reference mesh" : ", no reference mesh";
        log->push_back(line);
        if (*fail)
            throw std::runtime_error("OpenGL error: could not generate display lists for meshes.");
        BrainMeshSet::Draw(shown, highlighted, selectionPass, nameBase);
    }

private:
    AtlasSpace* space;
    std::vector<std::string>* log;
    const bool* fail;
};

// The ontology lines of the three layer records, as the demo atlas maker
// writes them for the atlases that have them (parent: the root, 7011).
void AppendLayerRecords(const fs::path& atlasFolder)
{
    // Append mode puts the three rows after the ones the maker already wrote, so the atlas loads
    // them as extra records.
    std::ofstream ontology(atlasFolder / "ontology_v2.csv", std::ios::app);
    ontology << "240,Seed correlation,SEED,7011,255,128,0,9999,58,0,\n"
             << "241,Sample points,SAMPLES,7011,0,160,255,10000,59,0,\n"
             << "242,Projection map,PROJMAP,7011,200,0,200,10001,60,0,\n";
}

// Destroying the preferences instance after writing makes the next use build it again from the
// store, so the new value takes effect for the following view or frame.
void SetVolumeRenderingActive(bool on)
{
    SettingsStore::Instance().WriteProfileInt("Settings", "VolumeRenderingActive", on ? 1 : 0);
    UserPreferences::DestroyInstance();
}

// Ignores the top byte and needs all three colour bytes at 0xFF.
bool IsWhite(std::uint32_t pixel)
{
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
}

class SceneViewTest : public BrainSceneTest
{
protected:
    // Clears the global factory so no later test reaches `volumes`, which dies with this fixture.
    ~SceneViewTest() override { SetVolumeLayerFactory(nullptr); }

    // The view of the atlas's first space, shown and filling the window.
    BrainSceneView& MakeView()
    {
        // Assigning replaces and destroys any earlier view.
        view = std::make_unique<BrainSceneView>(renderer.get(), atlas->GetSpace(0));
        view->SetVisible(true);
        view->SetViewport(0, 0, Width, Height);
        return *view;
    }

    // Draws the view alone on black, rows from the top down.
    std::vector<std::uint32_t> RenderView()
    {
        // Colour and depth are both cleared to zero so only what this view draws is lit; glFinish
        // makes the frame complete before it is read back.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        view->Render();
        glFinish();
        return framebuffer->ReadPixels();
    }

    const BrainStructure* Record(int databaseId) { return atlas->GetOntology()->FindStructureById(databaseId); }

    // Only these records in the model's atlas-structure selection.
    void SelectOnly(std::vector<const BrainStructure*> records)
    {
        // Starts from an empty mask and merges each record's own mask, so an empty list clears the
        // selection; the label and compass tests rely on that.
        StructureMask mask = atlas->GetOntology()->CreateStructureMask();
        for (const BrainStructure* record : records)
            mask.Merge(record->selfMask, true);
        model->SetAtlasStructures(mask, false);
    }

    void HideSlices()
    {
        // Axes 0 to 2 cover all three slice planes.
        for (int axis = 0; axis < 3; ++axis)
            model->SetMprPlaneVisible(axis, false, false);
    }

    // Meshes drawn through a RecordingMeshSet writing into `log`.
    void RecordMeshes(std::vector<std::string>* log)
    {
        // The lambdas capture a pointer to failMeshes, not its value, so a test can flip it after
        // the meshes exist and the next draw sees the change. The factory is installed inside
        // prepareAtlas, so this must be called before Open.
        const bool* fail = &failMeshes;
        prepareAtlas = [log, fail](const fs::path&) {
            SetStructureMeshSetFactory([log, fail](AtlasSpace* space) {
                return std::make_unique<RecordingMeshSet>(space, log, fail);
            });
        };
    }

    // Installed through SetVolumeLayerFactory after Open; its log lists layer creations and
    // renders in order.
    RecordingVolumeLayerFactory volumes;
    std::unique_ptr<BrainSceneView> view;
    // The recording meshes throw as a failing display list would.
    bool failMeshes = false;
};

}

namespace {

// According to the table below, atlas 378 gets its layer records and point set only when these
// options include the service-base pair.
const std::vector<std::string> Atlas378WithLayerRecords = {"--id", "378", "--service-base", "http://127.0.0.1:9"};

// One table row: maker options, whether AppendLayerRecords runs, the volume rendering preference,
// the expected creation log in order, and whether a point set is expected.
struct LayerChoice
{
    const char* name;
    std::vector<std::string> makerOptions;
    bool appendLayerRecords;
    bool volumeRendering;
    std::vector<std::string> created;
    bool pointSet;
};

// gtest uses this to print the row by name in failure messages.
void PrintTo(const LayerChoice& choice, std::ostream* out)
{
    *out << choice.name;
}

class VolumeLayerChoiceTest : public SceneViewTest, public testing::WithParamInterface<LayerChoice>
{
};

TEST_P(VolumeLayerChoiceTest, PseudoStructuresAndThePreferenceDecideTheLayers)
{
    const LayerChoice& choice = GetParam();
    // prepareAtlas is read by Open, so it must be set first.
    if (choice.appendLayerRecords)
        prepareAtlas = AppendLayerRecords;
    Open(choice.makerOptions, Width, Height);
    // The preference and factory are set before MakeView because the layers are made in the view's
    // constructor; the log is checked with no frame rendered.
    SetVolumeRenderingActive(choice.volumeRendering);
    SetVolumeLayerFactory(&volumes);
    BrainSceneView& scene = MakeView();

    EXPECT_EQ(volumes.log, choice.created);
    // A seed layer exists exactly when more than one layer was made, and a data-set volume when
    // any was made. For example, OtherAtlas makes only the data-set volume, so it has no seed
    // layer.
    EXPECT_EQ(scene.GetSeedLayer() != nullptr, choice.created.size() > 1);
    EXPECT_EQ(scene.GetDataSetVolume() != nullptr, !choice.created.empty());
    EXPECT_EQ(scene.GetPointSet() != nullptr, choice.pointSet);
    // Constructing the view must not make the reference volume.
    EXPECT_EQ(scene.GetReferenceVolume(), nullptr) << "made on the first frame that shows it";
}

// Atlas378 with rendering makes the correlation seed layer, projection map and data-set volume;
// turning rendering off makes none but keeps the point set; dropping the layer records makes none
// and no point set; Atlas50000 makes a standard-space seed layer; any other atlas makes only the
// data-set volume.
INSTANTIATE_TEST_SUITE_P(
    Atlases, VolumeLayerChoiceTest,
    testing::Values(
        LayerChoice{"Atlas378", Atlas378WithLayerRecords, false, true,
                    {"create seed layer correlation", "create projection map", "create data-set volume"}, true},
        LayerChoice{"Atlas378WithoutVolumeRendering", Atlas378WithLayerRecords, false, false, {}, true},
        LayerChoice{"Atlas378WithoutLayerRecords", {"--id", "378"}, false, true, {}, false},
        LayerChoice{"Atlas50000", {"--id", "50000"}, true, true,
                    {"create seed layer standard space", "create data-set volume"}, true},
        LayerChoice{"OtherAtlas", {}, true, true, {"create data-set volume"}, true}),
    [](const testing::TestParamInfo<LayerChoice>& info) { return std::string(info.param.name); });

TEST_F(SceneViewTest, TranslucentMeshesBlendWithoutDepthWritesInsideTheClipPlanes)
{
    std::vector<std::string> log;
    RecordMeshes(&log);
    Open({}, Width, Height);
    MakeView();
    // Only the reference record is selected, so every mesh log line should say "reference mesh".
    SelectOnly({atlas->GetOntology()->GetStructureByIndex(1)});
    model->SetCuttingPlane(0, 0.25f, true, false);

    // Style 1 must draw translucently, blending by source alpha with depth writes off; style 0
    // must draw opaquely with depth writes on. Both frames keep the cutting plane's clipping.
    model->SetMeshDisplayStyle(1, false);
    RenderView();
    model->SetMeshDisplayStyle(0, false);
    RenderView();
    EXPECT_EQ(log, (std::vector<std::string>{
                       "meshes clip on, blend on, no depth writes, source alpha, reference mesh",
                       "meshes clip on, blend off, depth writes, reference mesh",
                   }));

    // Neither a frame nor a frame whose meshes fail leaves clip planes,
    // blending or a masked depth buffer behind.
    model->SetMeshDisplayStyle(1, false);
    // A normal frame comes first, then one whose mesh draw throws; after each, clipping and
    // blending must be off and depth writes back on, so the view restores state even when an
    // exception leaves the frame.
    for (bool fail : {false, true})
    {
        failMeshes = fail;
        if (fail)
            EXPECT_THROW(RenderView(), std::runtime_error);
        else
            RenderView();
        EXPECT_EQ(DescribeClipAndBlend(), "clip off, blend off") << fail;
        GLboolean depthMask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        EXPECT_TRUE(depthMask) << fail;
    }
}

TEST_F(SceneViewTest, VolumesBlendOverTheClippedSceneWhileTheirRecordsAreSelected)
{
    std::vector<std::string> log;
    RecordMeshes(&log);
    Open(Atlas378WithLayerRecords, Width, Height);
    SetVolumeRenderingActive(true);
    SetVolumeLayerFactory(&volumes);
    MakeView();
    model->SetCuttingPlane(2, 0.75f, false, false);
    const BrainStructure* reference = atlas->GetOntology()->GetStructureByIndex(1);

    // Record(9999) and Record(10001) are the seed correlation and projection map rows that
    // AppendLayerRecords-style records carry, so those two volume layers draw.
    SelectOnly({reference, Record(9999), Record(10001)});
    // Drops the creation entries from MakeView so only this frame's calls remain.
    volumes.log.clear();
    RenderView();
    // The projection map draws first, clipped and unblended; the data-set volume, seed layer and
    // reference volume follow blended with clipping off. The reference volume is made on this
    // first frame that selects its record.
    EXPECT_EQ(volumes.log, (std::vector<std::string>{
                               "projection map render clip on, blend off",
                               "data-set volume render clip off, blend on",
                               "seed layer render clip off, blend on",
                               "create reference volume with nissl",
                               "reference volume render clip off, blend on",
                           }));
    EXPECT_EQ(log, std::vector<std::string>{"meshes clip on, blend off, depth writes, no reference mesh"})
        << "with volume rendering the reference record is a volume, never a mesh";

    // With nothing selected, only the data-set volume still renders.
    SelectOnly({});
    volumes.log.clear();
    RenderView();
    EXPECT_EQ(volumes.log, std::vector<std::string>{"data-set volume render clip off, blend on"});

    // Selecting the reference again renders the existing volume; no new create entry appears.
    SelectOnly({reference});
    volumes.log.clear();
    RenderView();
    EXPECT_EQ(volumes.log, (std::vector<std::string>{"data-set volume render clip off, blend on",
                                                     "reference volume render clip off, blend on"}))
        << "the reference volume is made once";
}

TEST_F(SceneViewTest, WithoutVolumeRenderingTheReferenceRecordIsDrawnAsAMesh)
{
    std::vector<std::string> log;
    RecordMeshes(&log);
    Open(Atlas378WithLayerRecords, Width, Height);
    // The preference is left unset here; the empty volume log shows no layers are made or drawn,
    // and the reference record goes to the mesh set instead.
    SetVolumeLayerFactory(&volumes);
    MakeView();
    SelectOnly({atlas->GetOntology()->GetStructureByIndex(1), Record(9999), Record(10001)});
    RenderView();
    EXPECT_EQ(log, std::vector<std::string>{"meshes clip off, blend off, depth writes, reference mesh"});
    EXPECT_TRUE(volumes.log.empty());
}

TEST_F(SceneViewTest, HiddenViewsAndViewsOfNoSizeDrawNothing)
{
    std::vector<std::string> log;
    RecordMeshes(&log);
    Open({}, Width, Height);
    BrainSceneView& scene = MakeView();

    // A hidden view and a view of zero height must both skip the mesh set entirely.
    scene.SetVisible(false);
    RenderView();
    scene.SetVisible(true);
    scene.SetViewport(0, 0, Width, 0);
    RenderView();
    EXPECT_TRUE(log.empty());

    // A view of no size still sets up a projection that GL accepts.
    scene.ApplyViewport();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    float projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_TRUE(std::isfinite(projection[0]) && projection[0] != 0 && projection[5] != 0);
    EXPECT_TRUE(std::isfinite(projection[10]) && projection[10] != 0);
}

// The bounds of the white pixels of a frame with no mesh, slice or compass,
// rows from the top; false when another colour shows.
struct WhiteBounds
{
    // Bounds start inverted so the first white pixel sets them; bottom stays -1 when no pixel is
    // white.
    int top = Height, bottom = -1, left = Width, right = -1;
    bool onlyWhite = true;
};

// Black pixels are ignored; any other non-white colour clears onlyWhite.
WhiteBounds FindWhite(const std::vector<std::uint32_t>& pixels)
{
    WhiteBounds bounds;
    for (int row = 0; row < Height; ++row)
        for (int column = 0; column < Width; ++column)
        {
            std::uint32_t pixel = pixels[row * Width + column];
            if (IsWhite(pixel))
            {
                bounds.top = std::min(bounds.top, row), bounds.bottom = std::max(bounds.bottom, row);
                bounds.left = std::min(bounds.left, column), bounds.right = std::max(bounds.right, column);
            }
            else if (pixel & 0xFFFFFF)
                bounds.onlyWhite = false;
        }
    return bounds;
}

class SceneViewLabelTest : public SceneViewTest
{
protected:
    // Compass location 0, an empty selection and hidden slices leave only the space's label to
    // draw in white.
    WhiteBounds RenderEmptyScene(int spaces)
    {
        Open({"--spaces", std::to_string(spaces)}, Width, Height);
        model->SetCompassLocation(0, false);
        SelectOnly({});
        HideSlices();
        MakeView();
        return FindWhite(RenderView());
    }
};

TEST_F(SceneViewLabelTest, OneSpaceDrawsNoLabel)
{
    WhiteBounds white = RenderEmptyScene(1);
    EXPECT_TRUE(white.onlyWhite);
    EXPECT_EQ(white.bottom, -1);
}

TEST_F(SceneViewLabelTest, SeveralSpacesLabelEachViewAtItsTop)
{
    WhiteBounds white = RenderEmptyScene(2);
    EXPECT_TRUE(white.onlyWhite);
    // "Reference", 9 cells of 7 pixels centred in the 256-pixel box that is
    // centred on the view, its top 5 pixels below the view's edge.
    const int textLeft = Width / 2 - 128 + (256 - 63) / 2;
    // Worked numbers: textLeft = 100 - 128 + 193 / 2 = 100 - 128 + 96 = 68, so the 63 columns run
    // 68 to 130, and the text occupies rows 5 to 14.
    EXPECT_EQ(white.top, 5);
    EXPECT_EQ(white.bottom, 14);
    EXPECT_EQ(white.left, textLeft);
    EXPECT_EQ(white.right, textLeft + 62);
}

TEST_F(SceneViewTest, HidingTheViewOfTheSeedHidesTheSeed)
{
    Open({"--spaces", "2"}, Width, Height);
    // Built directly rather than through MakeView so each of the two spaces has its own view.
    BrainSceneView first(renderer.get(), atlas->GetSpace(0));
    BrainSceneView second(renderer.get(), atlas->GetSpace(1));
    first.SetVisible(true);
    second.SetVisible(true);
    const float position[3] = {0.5f, 0.5f, 0.5f};
    model->SetSeed(position, atlas->GetSpace(0), false);
    ASSERT_TRUE(model->IsSeedVisible());

    // Hiding the view of space 1 keeps the seed, which lies in space 0; hiding space 0's view
    // hides the seed as well as the view.
    second.SetVisible(false);
    EXPECT_TRUE(model->IsSeedVisible()) << "the seed lies in another space";
    first.SetVisible(false);
    EXPECT_FALSE(model->IsSeedVisible());
    EXPECT_FALSE(first.IsVisible());
}

TEST_F(SceneViewTest, ModelTransformCentresTheVolumeOnTheOriginAndTurnsYAndZ)
{
    Open({}, Width, Height);
    BrainSceneView& scene = MakeView();
    const float origin[3] = {1, 2, 3};
    model->SetOrigin(origin, false);
    model->SetZoom(50, false);
    scene.ApplyViewport();
    scene.ApplyModelTransform();
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);

    AtlasSpace* space = atlas->GetSpace(0);
    const float* t = space->GetTransform();
    const unsigned* d = space->GetDimensions();
    auto apply = [&m](float x, float y, float z, int row) { return m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row]; };
    // Zoom 50 gives a scale of 50 * 2 / 100 = 1.
    const float zoom = 50 * 2.0f / 100.0f;
    // m is column-major. For each output row, the voxel centre must land at zoom * (origin + the
    // transform's translation). A one-voxel step in x adds the transform's first column, while
    // steps in y and z subtract their columns, turning those two axes over.
    for (int row = 0; row < 3; ++row)
    {
        float cx = 0.5f * d[0], cy = 0.5f * d[1], cz = 0.5f * d[2];
        EXPECT_NEAR(apply(cx, cy, cz, row), zoom * (origin[row] + t[12 + row]), 1e-3) << row;
        EXPECT_NEAR(apply(cx + 1, cy, cz, row) - apply(cx, cy, cz, row), zoom * t[row], 1e-4) << row;
        EXPECT_NEAR(apply(cx, cy + 1, cz, row) - apply(cx, cy, cz, row), -zoom * t[4 + row], 1e-4) << row;
        EXPECT_NEAR(apply(cx, cy, cz + 1, row) - apply(cx, cy, cz, row), -zoom * t[8 + row], 1e-4) << row;
    }
}

}

namespace {

struct Rgb
{
    int r, g, b;
};

// Byte 0 is red, byte 1 green, byte 2 blue; the top byte is ignored.
Rgb ColourOf(std::uint32_t pixel)
{
    return {int(pixel & 0xFF), int((pixel >> 8) & 0xFF), int((pixel >> 16) & 0xFF)};
}

bool IsBlack(std::uint32_t pixel)
{
    return (pixel & 0xFFFFFF) == 0;
}

TEST_F(SceneViewTest, EachViewDrawsTheDemoBrainInItsCell)
{
    const int width = 400;
    const int height = 300;
    // Two spaces split the window into side-by-side cells of width / 2, drawn by the fixture's
    // full paint.
    Open({"--spaces", "2"}, width, height);
    model->SelectDefaultStructures();
    std::vector<std::uint32_t> pixels = PaintAndRead();
    auto at = [&](int column, int row) { return pixels[row * width + column]; };

    // Each cell shows a lit brain at its centre; beyond the brain and its
    // slices the cell stays black.
    for (int cell = 0; cell < 2; ++cell)
    {
        SCOPED_TRACE(cell);
        // Cell centres are columns 100 and 300. Each centre must be lit with a channel sum above
        // 150, while the pixel two columns inside the cell's left edge and the one 30 rows above
        // the bottom stay black.
        int centre = cell * width / 2 + width / 4;
        Rgb colour = ColourOf(at(centre, height / 2));
        EXPECT_GT(colour.r + colour.g + colour.b, 150);
        EXPECT_TRUE(IsBlack(at(cell * width / 2 + 2, height / 2)));
        EXPECT_TRUE(IsBlack(at(centre, height - 30)));
    }
}

TEST_F(SceneViewTest, CompassInTheSceneWhenTheModelPlacesItThere)
{
    Open({}, Width, Height);
    SelectOnly({});
    HideSlices();
    MakeView();
    // Counts strongly red, green and yellow pixels, one count per compass axis.
    auto countAxes = [this](int location) {
        model->SetCompassLocation(location, false);
        std::array<int, 3> counts{};
        for (std::uint32_t pixel : RenderView())
        {
            Rgb c = ColourOf(pixel);
            counts[0] += c.r > 150 && c.g < 60 && c.b < 60;
            counts[1] += c.g > 150 && c.r < 60 && c.b < 60;
            counts[2] += c.r > 150 && c.g > 150 && c.b < 60;
        }
        return counts;
    };
    std::array<int, 3> inScene = countAxes(1);
    EXPECT_GT(inScene[0], 0) << "red axis";
    EXPECT_GT(inScene[1], 0) << "green axis";
    EXPECT_GT(inScene[2], 0) << "yellow axis";
    // Location 0 leaves the compass to the renderer, so a frame of the view alone has none of
    // these colours.
    EXPECT_EQ(countAxes(0), (std::array<int, 3>{0, 0, 0})) << "the renderer draws the corner compass";
}

}

namespace {

// The first and last lit column of a row left of `before`.
std::pair<int, int> LitColumns(const std::vector<std::uint32_t>& pixels, int width, int row, int before)
{
    // Both stay -1 when nothing is lit left of `before`.
    int first = -1;
    int last = -1;
    for (int column = 0; column < before; ++column)
        if (!IsBlack(pixels[row * width + column]))
        {
            first = first < 0 ? column : first;
            last = column;
        }
    return {first, last};
}

TEST_F(SceneViewTest, ZoomButtonOnlyWhileSeveralViewsShow)
{
    const int width = 400;
    const int height = 300;
    Open({"--spaces", "2"}, width, height);
    SelectOnly({});
    HideSlices();
    model->SetCompassLocation(1, false);
    // Taken from the renderer's own layout rather than MakeView, so ShowOnlyView acts on it.
    BrainSceneView& first = *renderer->GetViews()[0];
    // The pointer in the buttons' band, y downwards.
    auto pointAtButtons = [&] {
        // Button Y is measured up from the bottom, so the top-down row is height - 1 - (Y + 8), 8
        // pixels into the band.
        const int row = height - 1 - (first.GetCloseButton().GetY() + 8);
        first.MouseMove(first.GetX() + 1, row, 0, 0);
        EXPECT_TRUE(first.AreButtonsShown());
        return row;
    };
    // Left of the space's name (63 pixels wide, centred) only the buttons
    // and their backdrop draw.
    auto nameLeft = [&first] { return first.GetX() + first.GetWidth() / 2 - 36; };

    int row = pointAtButtons();
    EXPECT_TRUE(first.GetZoomButton().IsEnabled());
    const int closeX = first.GetCloseButton().GetX();
    // The zoom button sits 18 pixels right of the close button.
    EXPECT_EQ(first.GetZoomButton().GetX(), closeX + 18);
    // With both buttons the lit backdrop runs from closeX - 4 to closeX + 37; alone, it ends 21
    // columns after its start.
    EXPECT_EQ(LitColumns(PaintAndRead(), width, row, nameLeft()), std::make_pair(closeX - 4, closeX - 4 + 41))
        << "the backdrop spans both buttons";

    // With a single view shown the zoom button is disabled and the buttons stay hidden until the
    // pointer moves over them again.
    renderer->ShowOnlyView(&first);
    EXPECT_FALSE(first.AreButtonsShown()) << "a new layout hides the buttons";
    EXPECT_FALSE(first.GetZoomButton().IsEnabled());
    row = pointAtButtons();
    const int aloneCloseX = first.GetCloseButton().GetX();
    EXPECT_EQ(LitColumns(PaintAndRead(), width, row, nameLeft()),
              std::make_pair(aloneCloseX - 4, aloneCloseX - 4 + 21))
        << "alone on screen: the close button only";
}

}

namespace {

TEST_F(SceneViewTest, DataSetsHeldAtConstructionEnterTheDataSetVolume)
{
    Open(Atlas378WithLayerRecords, Width, Height);
    SetVolumeRenderingActive(true);
    SetVolumeLayerFactory(&volumes);
    // A 2 x 1 x 1 grid holding two values of 0.5, added to the model before the view exists.
    auto dataSet = std::make_shared<GeneExpression>();
    dataSet->AddSpace(atlas->GetSpace(0));
    dataSet->gridDimensions = {2, 1, 1};
    dataSet->volumeBuffer.assign(2, 0.5f);
    model->AddGene(dataSet, false);
    volumes.log.clear();

    BrainSceneView& scene = MakeView();
    // After making its three layers, the view passes the held data set to the data-set volume (the
    // "set volume 2 add" entry) and records one expression layer for it.
    EXPECT_EQ(volumes.log, (std::vector<std::string>{"create seed layer correlation", "create projection map",
                                                     "create data-set volume", "data-set volume set volume 2 add"}));
    EXPECT_EQ(scene.GetExpressionLayers().count(dataSet.get()), 1u);
}

}

namespace {

int CountLit(const std::vector<std::uint32_t>& pixels)
{
    int lit = 0;
    for (std::uint32_t pixel : pixels)
        lit += !IsBlack(pixel);
    return lit;
}

TEST_F(SceneViewTest, ClipPlanesCutThroughExpressionGlyphs)
{
    Open({}, Width, Height);
    AtlasSpace* space = atlas->GetSpace(0);
    const unsigned* d = space->GetDimensions();
    auto dataSet = std::make_shared<MicroarrayExpression>("gene", "G1", "P", 1, 1, 1);
    auto points = std::make_shared<PointSet>();
    SamplePoint sample;
    // Drawn a tenth of a voxel lower (the first layer's jitter), centred
    // where the clip plane of the box's side at 0.5 will lie.
    sample.x = 0.5f * d[0] + 0.2f;
    sample.y = 0.5f * d[1];
    sample.z = 0.5f * d[2];
    sample.index = 0;
    sample.id = 100;
    // The sample is assigned to the CP structure, and the full expression filter below lets it
    // through.
    sample.structureId = atlas->GetOntology()->FindStructureByAcronym("CP")->databaseId;
    points->GetPoints().push_back(sample);
    const float value = 1.0f;
    dataSet->SetSampleValues(&value, points, space);
    model->AddGene(dataSet, false);
    model->SetExpressionFilter(atlas->GetOntology()->CreateFullStructureMask(), false);
    SelectOnly({});
    HideSlices();
    // A large zoom makes the single glyph cover many pixels, so the lit counts have room to
    // change.
    model->SetZoom(400, false);
    MakeView();

    const int whole = CountLit(RenderView());
    // The plane at 0.5 passes near the glyph's centre, so between a quarter and three quarters of
    // its pixels must survive.
    model->SetCuttingPlane(0, 0.5f, true, false);
    const int cut = CountLit(RenderView());
    EXPECT_GT(whole, 0);
    EXPECT_GT(cut, whole / 4);
    EXPECT_LT(cut, whole * 3 / 4) << "half the glyph lies outside the box";
}

}

namespace {

TEST_F(SceneViewTest, ProjectionIsOrthographicOrAFortyDegreePerspective)
{
    Open({}, Width, Height);
    BrainSceneView& scene = MakeView();
    // The expected extent comes from the atlas's largest physical size, the view volume spacing
    // and the window size, just as the view computes it.
    ViewExtent extent =
        ComputeViewExtent(atlas->GetMaxPhysicalSize(), atlas->GetSpace(0)->GetViewVolumeSpacing(), Width, Height);
    float m[16];

    scene.ApplyViewport();
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    OrthographicBox box = OrthographicBoxFor(extent);
    // Orthographic: x and y scale by the inverse half-width and half-height, and the depth scale
    // is -1 / (10 * halfWidth).
    EXPECT_FLOAT_EQ(m[0], 1.0f / box.halfWidth);
    EXPECT_FLOAT_EQ(m[5], 1.0f / box.halfHeight);
    EXPECT_FLOAT_EQ(m[10], -1.0f / (10.0f * box.halfWidth));

    // Switches on the perspective preference and destroys the preferences instance so the next
    // ApplyViewport reads it.
    SettingsStore::Instance().WriteProfileInt("Settings", "PerspectiveProjection", 1);
    UserPreferences::DestroyInstance();
    scene.ApplyViewport();
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    // A 40-degree field of view has a 20-degree half-angle, so focal = 1 / tan(20°) ≈ 2.747. The x
    // scale is focal / aspect, and with near 1 and far 20 the depth term is -(20 + 1) / (20 - 1) =
    // -21 / 19.
    const float focal = 1.0f / std::tan(20.0f * 3.14159265f / 180.0f);
    const float aspect = static_cast<float>(extent.horizontal) / static_cast<float>(extent.vertical);
    EXPECT_NEAR(m[5], focal, 1e-4);
    EXPECT_NEAR(m[0], focal / aspect, 1e-4);
    EXPECT_NEAR(m[10], -21.0f / 19.0f, 1e-5) << "near 1, far 20";
}

}
