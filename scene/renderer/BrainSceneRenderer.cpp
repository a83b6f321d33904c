/*
 * Draws the main 3-D window: one BrainSceneView per atlas space, laid out in a grid under an
 * optional tab strip, a corner compass, and 2-D overlays such as text boxes, the section image and
 * one threshold control. The renderer listens to the model and the user preferences. Model events
 * in a fixed range are made current in this window's GL context and dispatched to per-view
 * updates, control bookkeeping and redraws, with errors going to a reporter or stderr. Threshold
 * controls are kept per data set in two maps, each with a cached pointer for the current gene that
 * dirty flags invalidate. A timer drives either a bookmark transition or trackball spin.
 */
#include "scene/renderer/BrainSceneRenderer.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/GeneColorModes.h"
#include "atlas/PseudoStructureIds.h"
#include "core/Clock.h"
#include "core/FileHelpers.h"
#include "core/UserPreferences.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "gl/GLBeginEndScope.h"
#include "gl/GLDisplay.h"
#include "gl/GLNames.h"
#include "gl/GLSphere.h"
#include "gl/GLTriangleMesh.h"
#include "scene/common/GLStateReader.h"
#include "scene/controls/ExpressionLevelThresholdControl.h"
#include "scene/controls/ExpressionThresholdControl.h"
#include "scene/controls/TabControlRenderer.h"
#include "scene/controls/VolumeThresholdControl.h"
#include "scene/renderer/FrameRateMeter.h"
#include "scene/renderer/ViewGrid.h"
#include "scene/space/BrainSceneView.h"
#include "scene/space/CompassGlyph.h"
#include "scene/space/CornerCompassSize.h"
#include "scene/tiles/TiledImage.h"
#include "scene/tools/BookmarkInterpolator.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <charconv>
#include <iostream>
#include <stdexcept>
#include <utility>

namespace {

// One timer period serves both auto-spin and bookmark transitions: 40 ms gives 25 ticks a second.
constexpr int AnimationIntervalMilliseconds = 40;
// With this atlas id, AddDataSet builds level threshold controls instead of plain threshold
// controls.
constexpr int HumanAtlasId = 351;

// Pushes both matrices and the given attribute bits, and pops them again
// also when a drawing step throws.
class WindowSpaceScope
{
public:
    // Leaves both matrices at identity with GL_MODELVIEW current, so callers only add their own
    // projection.
    explicit WindowSpaceScope(GLbitfield attributes)
    {
        glPushAttrib(attributes);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
    }
    // Pops in the reverse order of the pushes and ends with GL_MODELVIEW current again.
    ~WindowSpaceScope()
    {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopAttrib();
    }
    WindowSpaceScope(const WindowSpaceScope&) = delete;
    WindowSpaceScope& operator=(const WindowSpaceScope&) = delete;
};

// Ends the display list being compiled also when a drawing step throws.
class DisplayListScope
{
public:
    explicit DisplayListScope(GLuint list) { glNewList(list, GL_COMPILE); }
    ~DisplayListScope() { glEndList(); }
    DisplayListScope(const DisplayListScope&) = delete;
    DisplayListScope& operator=(const DisplayListScope&) = delete;
};

// The compass drawn when the atlas has no "compass.msh".
void DrawBuiltInCompassGlyph()
{
    // The scale stays inside its own push, so the sphere drawn after the glyph in the compass list
    // keeps the unscaled matrix.
    glPushMatrix();
    glScalef(40, 40, 40);
    DrawCompassAxes(-1, 90);
    glPopMatrix();
}

// The two lights differ only in diffuse strength and share their ambient and specular colours.
void SetLight(GLenum light, float diffuse)
{
    const float ambient[4] = {0.1f, 0.1f, 0.1f, 1};
    const float diffuseColour[4] = {diffuse, diffuse, diffuse, 1};
    const float specular[4] = {0.8f, 0.8f, 0.8f, 1};
    glLightfv(light, GL_AMBIENT, ambient);
    glLightfv(light, GL_DIFFUSE, diffuseColour);
    glLightfv(light, GL_SPECULAR, specular);
}

// Formats with exactly one decimal, independent of the user's locale. For example, 59.96 becomes
// "60.0" and 12 becomes "12.0".
std::string FixedOneDecimal(double value)
{
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
    return std::string(text, result.ptr);
}

}

BrainSceneRenderer::BrainSceneRenderer(GLDisplay* display, BrainExpressionModel* model, TabControlRenderer* tabs,
                                       SearchController* controller, const ViewFactory& makeView)
    : model(model), display(display), tabs(tabs), searchController(controller),
      movePlaneTool(CurrentContextStateReader()), trackball(nullptr)
{
    // No view exists yet, so the ForEachView inside AddDataSet reaches nothing here. Only the
    // threshold controls are built at this point, and the views are made further down.
    for (int i = 0; i < model->GetGeneCount(); ++i)
        AddDataSet(model->GetGene(i));
    volumeControl = std::make_shared<VolumeThresholdControl>(this, nullptr);

    informationText = display->CreateTextBox(480, 9, false, 0);
    frameRateText = display->CreateTextBox(40, 1, false, 0);
    windowSizeText = display->CreateTextBox(100, 1, false, 0);
    attributionText = display->CreateTextBox(400, 1, false, 0);
    informationText->SetBackground(true);
    attributionText->SetText(model->GetAtlas()->GetAttribution());

    panTool.SetRenderer(this);
    trackball.SetRenderer(this);
    movePlaneTool.SetRenderer(this);
    imageControlBar.Place(this, 0, 256, 256, 20);
    sectionImage = std::make_shared<TiledImage>(256, 256, this);

    // Makes one view per atlas space, in space order. A non-empty makeView replaces the default
    // BrainSceneView for every space.
    Atlas* atlas = model->GetAtlas();
    for (int i = 0; i < atlas->GetSpaceCount(); ++i) {
        AtlasSpace* space = atlas->GetSpace(static_cast<unsigned>(i));
        views.push_back(makeView ? makeView(this, space) : std::make_shared<BrainSceneView>(this, space));
    }
    for (const auto& view : views)
        view->SetVisible(true);
    // With an atlas of no spaces, activeView keeps its initial value.
    if (!views.empty())
        activeView = views.front().get();

    // Listeners are registered after the views and controls exist, so no event arrives before they
    // are built.
    model->AddListener(this);
    UserPreferences::Instance()->AddListener(this);
    display->SetMouseMoveEnabled(true);
    SetAnimating(false);
    trackball.SetRotation(model->GetRotation());
    display->Redraw();
}

BrainSceneRenderer::~BrainSceneRenderer()
{
    // The display would otherwise tick a listener that no longer exists.
    if (animating)
        display->StopTimer();
    // Removing both listeners stops the model and the preferences from calling back into a
    // destroyed renderer.
    model->RemoveListener(this);
    UserPreferences::Instance()->RemoveListener(this);
}

BrainExpressionModel* BrainSceneRenderer::GetModel()
{
    return model;
}

BrainExpressionModel* BrainSceneRenderer::GetExpressionModel()
{
    return model;
}

GLDisplay* BrainSceneRenderer::GetDisplay()
{
    return display;
}

void BrainSceneRenderer::Redraw()
{
    display->Redraw();
}

Trackball* BrainSceneRenderer::GetTrackball()
{
    return &trackball;
}

TiledImage* BrainSceneRenderer::GetTiledImage()
{
    return sectionImage.get();
}

SearchController* BrainSceneRenderer::GetSearchController()
{
    return searchController;
}

int BrainSceneRenderer::GetWidth()
{
    return width;
}

int BrainSceneRenderer::GetHeight()
{
    return height;
}

void BrainSceneRenderer::SetErrorReporter(ErrorReporter reporter)
{
    errorReporter = std::move(reporter);
}

void BrainSceneRenderer::Initialize()
{
    // The two lights have different strengths. PositionLights places one in front and one behind,
    // so surfaces facing away still get the weaker light.
    SetLight(GL_LIGHT0, 0.7f);
    SetLight(GL_LIGHT1, 0.5f);
    const float materialSpecular[4] = {0.2f, 0.2f, 0.2f, 1};
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 4);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, materialSpecular);
    // With colour material on, glColor sets ambient and diffuse colour, which is how the compass
    // and its box take their colours.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    // Normals are renormalized because the compass drawing scales the matrix with glScalef, which
    // would otherwise change lighting.
    glEnable(GL_NORMALIZE);
    // GL_LEQUAL lets geometry drawn again at the same depth pass the test.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
}

void BrainSceneRenderer::PositionLights()
{
    // A w of 0 makes both lights directional. Render sets them right after loading an identity
    // modelview, so there they stay fixed to the viewer, not the scene.
    const float front[4] = {-0.2f, 0.2f, 0.8f, 0};
    const float back[4] = {-0.2f, 0.2f, -0.8f, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, front);
    glLightfv(GL_LIGHT1, GL_POSITION, back);
}

void BrainSceneRenderer::Resize(int newWidth, int newHeight)
{
    // The size is stored even when LayoutViews returns early on a zero or negative side.
    width = newWidth;
    height = newHeight;
    LayoutViews();
}

void BrainSceneRenderer::SetActive(bool active)
{
    // Only deactivation has an effect: it stops the timer. Activation does not restart animation.
    if (!active)
        SetAnimating(false);
}

void BrainSceneRenderer::Render()
{
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Each view draws into its own viewport, so the compass and overlays set the viewport back to
    // the whole window afterwards.
    for (const auto& view : views) {
        // A window shorter than the tab strip leaves the views no pixels.
        if (view->GetWidth() > 0 && view->GetHeight() > 0)
            view->Render();
    }
    // With compass location 0 the compass is drawn here, over all views, after a reset of both
    // matrices. That same location is the only case in which LayoutViews sizes the compass.
    if (model->GetCompassLocation() == 0) {
        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        PositionLights();
        DrawCompass();
    }
    glViewport(0, 0, width, height);
    glLoadIdentity();
    // Overlays draw last with depth test off, so they sit above the views and the compass.
    DrawOverlays();
}

int BrainSceneRenderer::TabStripHeight() const
{
    // The tab strip takes height only when there are several tabs. A null tabs pointer or a single
    // tab gives 0.
    return tabs && tabs->HasSeveralTabs() ? tabs->GetHeight() : 0;
}

void BrainSceneRenderer::LayoutViews()
{
    // Only visible views get cells, in the order of views, and hidden views keep their old
    // viewport. For example, with three visible views the layout is computed for 3 cells in the
    // window minus the tab strip.
    if (width <= 0 || height <= 0)
        return;
    std::vector<BrainSceneView*> visible;
    for (const auto& view : views) {
        if (view->IsVisible())
            visible.push_back(view.get());
    }
    if (visible.empty())
        return;
    ViewLayout layout = LayOutViews(static_cast<int>(visible.size()), width, height, TabStripHeight());
    // compassSize follows the cell width only while the compass is in location 0, and keeps its
    // last value otherwise.
    if (model->GetCompassLocation() == 0)
        compassSize = CornerCompassSize(layout.grid.cellWidth);
    for (std::size_t i = 0; i < visible.size(); ++i) {
        const ViewRect& cell = layout.cells[i];
        visible[i]->SetViewport(cell.x, cell.y, cell.width, cell.height);
    }
}

void BrainSceneRenderer::DrawOverlays()
{
    // The scope restores the enable flags changed below and both matrices, whether the drawing
    // returns or throws.
    WindowSpaceScope scope(GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    // This blend adds the source colour unscaled and dims the destination by the source alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    // Coordinates are window pixels with the origin at bottom left, so items aligned to the top
    // subtract from height.
    gluOrtho2D(0, width, 0, height);
    glMatrixMode(GL_MODELVIEW);

    int tabHeight = TabStripHeight();
    if (tabHeight > 0)
        tabs->Draw(width);
    // The box sits top left, below the tab strip. For example, with height 600, a 24-pixel strip
    // and a 100-pixel box, it starts at y = 600 - 24 - 100 - 5 = 471.
    informationText->Draw(5, height - tabHeight - informationText->GetHeight() - 5);
    if (sectionImage->IsVisible()) {
        imageControlBar.Draw();
        sectionImage->Draw(model->GetImageAlpha());
    }
    if (showFrameRate)
        DrawFrameRate();
    if (showWindowSize) {
        windowSizeText->SetText(std::to_string(width) + " x " + std::to_string(height));
        windowSizeText->Draw(5, 5);
    }
    attributionText->Draw(5, 5);
    // At most one threshold control is drawn, in this order of precedence: gene threshold, level
    // threshold, volume threshold. Each getter returns null when its control does not apply.
    if (ExpressionThresholdControl* control = GetThresholdControl())
        control->Draw();
    else if (ExpressionLevelThresholdControl* levelControl = GetLevelThresholdControl())
        levelControl->Draw();
    else if (VolumeThresholdControl* volume = GetVolumeThresholdControl())
        volume->Draw();
}

void BrainSceneRenderer::DrawFrameRate()
{
    double mean = 0.0;
    // The text changes only on frames where the meter reports a new mean. Between those frames the
    // last value stays on screen.
    if (FrameRateMeter::Shared().Frame(CurrentTimeSeconds(), &mean))
        frameRateText->SetText(FixedOneDecimal(mean));
    frameRateText->Draw(width - 35, 0);
}

void BrainSceneRenderer::DrawCompass()
{
    int tabHeight = TabStripHeight();
    // The depth-buffer bit is pushed so that the glDepthMask changes below are undone with
    // everything else.
    WindowSpaceScope scope(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    // A depth range of -1000..1000 leaves room for the box at z 700 and the glyph at z 900.
    glOrtho(0, width, 0, height, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    // The display list is built on the first compass draw, in whatever context is current then.
    if (!compassList)
        BuildCompassList();

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The translucent box writes no depth, so the glyph drawn after it is not hidden by it.
    glDepthMask(GL_FALSE);
    // The box is centred half a compass in from the right edge and from the top edge less the tab
    // strip. For example, compassSize 120 puts the centre at (width - 60, height - 60 -
    // tabHeight).
    float half = compassSize / 2;
    glTranslatef(static_cast<float>(width) - half, static_cast<float>(height) - half - static_cast<float>(tabHeight),
                 700);
    // The compass box is a little brighter while the pointer hovers over it.
    float alpha = compassHover ? 0.3f : 0.2f;
    glColor4f(0.5f, 0.5f, 0.5f, alpha);
    glRectf(-half, -half, half, half);
    glColor4f(0.8f, 0.8f, 0.8f, alpha);
    {
        GLBeginEndScope frame(GL_LINE_LOOP);
        glVertex2f(-half, -half);
        glVertex2f(half, -half);
        glVertex2f(half, half);
        glVertex2f(-half, half);
    }
    glTranslatef(0, 0, 200);
    // The trackball rotation turns the glyph with the scene's orientation.
    trackball.MultiplyMatrix();
    // The glyph is scaled against a 180-unit size. For example, compassSize 90 gives a scale of
    // 0.5.
    float scale = compassSize / 180.0f;
    glScalef(scale, scale, scale);
    glDepthMask(GL_TRUE);
    glCallList(compassList.Get());
}

void BrainSceneRenderer::BuildCompassList()
{
    Atlas* atlas = model->GetAtlas();
    // Loaded before the list opens, so that a bad file leaves no half list.
    std::unique_ptr<GLTriangleMesh> mesh;
    std::string meshPath = atlas->GetDirectory() + PathSeparator() + "compass.msh";
    // A missing or unreadable compass.msh falls back to the built-in glyph. Load errors are
    // dropped here, not reported.
    if (FileExists(meshPath.c_str())) {
        try {
            mesh = std::make_unique<GLTriangleMesh>();
            mesh->Load(meshPath.c_str(), false);
        } catch (const std::exception&) {
            mesh.reset();
        }
    }

    // A drawing step that throws takes the half-made list with it.
    GLName list(GLNameKind::DisplayList, glGenLists(1));
    if (!list)
        throw std::runtime_error("OpenGL error: could not generate display lists for compass.");
    {
        DisplayListScope compile(list.Get());
        // Without a visible view there is no space to orient the glyph by.
        if (AtlasSpace* space = GetVisibleViewSpace(0))
            glMultMatrixf(space->GetTransform());
        if (mesh) {
            glColor4f(0.75f, 0.75f, 0.75f, 1);
            glPushMatrix();
            // The atlas's compass transform applies only to the mesh, inside its own push.
            glMultMatrixf(atlas->GetCompassTransform());
            mesh->Draw();
            glPopMatrix();
        } else {
            DrawBuiltInCompassGlyph();
        }
        glColor4f(0.75f, 0.75f, 0.95f, 0.5f);
        // The sphere is built once, on first use, and shared by every renderer in the process.
        static const GLSphere sphere(12, 12);
        sphere.DrawWireframe(0, 0, 0, 72);
    }
    // The list is stored only after compilation ends, so compassList never holds a half-built
    // list.
    compassList = std::move(list);
}

void BrainSceneRenderer::SyncTrackballFromModel()
{
    // Stopping first prevents a running spin or transition from overwriting the rotation just
    // copied from the model.
    SetAnimating(false);
    trackball.SetRotation(model->GetRotation());
    Redraw();
}

void BrainSceneRenderer::SetAnimating(bool on)
{
    // The timer runs only while a transition exists or auto-rotate is on. Otherwise the request is
    // ignored and any running timer stops. For example, with auto-rotate off and no transition,
    // SetAnimating(true) leaves animating false.
    if (transition || UserPreferences::Instance()->GetAutoRotateView()) {
        if (on == animating)
            return;
        if (on) {
            display->StartTimer(AnimationIntervalMilliseconds, this);
        } else {
            display->StopTimer();
            // Stopping also drops the transition, so a later SetAnimating(true) with auto-rotate
            // off does not start the timer.
            transition.reset();
        }
        animating = on;
        return;
    }
    if (animating)
        display->StopTimer();
    animating = false;
}

void BrainSceneRenderer::TimerTick()
{
    try {
        // A transition takes precedence over spin. When Step returns false the transition has
        // ended, and the timer stops.
        if (transition) {
            // The step's model events may drop the transition under it.
            std::shared_ptr<BookmarkInterpolator> running = transition;
            if (!running->Step())
                SetAnimating(false);
        } else if (animating) {
            trackball.Spin();
            Redraw();
        }
    } catch (const std::exception& error) {
        ReportError(error.what());
    } catch (...) {
        ReportError("An unexpected error occurred while animating the view.");
    }
}

// Nothing is cached from the preferences here. SetAnimating reads auto-rotate each time it runs.
void BrainSceneRenderer::PreferenceChanged(int)
{
}

void BrainSceneRenderer::ForEachView(const std::function<void(BrainSceneView&)>& call)
{
    // The loop re-reads views.size() on each pass. The copied shared_ptr keeps the view alive
    // while call runs, even if it leaves views meanwhile.
    for (std::size_t i = 0; i < views.size(); ++i) {
        std::shared_ptr<BrainSceneView> view = views[i];
        call(*view);
    }
}

void BrainSceneRenderer::InvalidateExpressionLayers()
{
    ForEachView([](BrainSceneView& view) { view.InvalidateExpressionLayers(); });
}

void BrainSceneRenderer::SyncCurrentDataSet()
{
    ForEachView([](BrainSceneView& view) { view.SyncCurrentDataSet(); });
}

void BrainSceneRenderer::RefreshViews()
{
    ForEachView([](BrainSceneView& view) { view.UpdateSeedLayer(); });
}

void BrainSceneRenderer::AddDataSet(GeneExpression* dataSet)
{
    bool taken = false;
    // A view that accepts the data set becomes visible. The grid is laid out again only when at
    // least one view accepted it.
    ForEachView([&](BrainSceneView& view) {
        if (view.AddDataSet(dataSet)) {
            view.SetVisible(true);
            taken = true;
        }
    });
    if (taken)
        LayoutViews();

    // With volume rendering active and a volume in the data set, no per-set threshold control is
    // made.
    bool volumeOnly = UserPreferences::Instance()->GetVolumeRenderingActive() && !dataSet->volumeBuffer.empty();
    if (!volumeOnly) {
        // A replaced control must not stay behind in the caches.
        if (model->GetAtlas()->GetId() == HumanAtlasId) {
            // A level control takes the data set's display range and the model's colour mode, and
            // is symmetric when the model uses a common expression range.
            const float range[2] = {dataSet->displayRange.first, dataSet->displayRange.second};
            auto control = std::make_shared<ExpressionLevelThresholdControl>(this, range, model->GetGeneColorModeInfo());
            control->SetSymmetric(model->UsesCommonExpressionRange());
            std::shared_ptr<ExpressionLevelThresholdControl>& entry = levelControls[dataSet];
            // Replacing the cached entry clears the cache and marks it dirty, so the next getter
            // looks up the new control.
            if (entry && entry.get() == cachedLevelControl) {
                cachedLevelControl = nullptr;
                levelCacheDirty = true;
            }
            entry = control;
        } else {
            auto control = std::make_shared<ExpressionThresholdControl>(this, dataSet);
            std::shared_ptr<ExpressionThresholdControl>& entry = thresholdControls[dataSet];
            if (entry && entry.get() == cachedThresholdControl) {
                cachedThresholdControl = nullptr;
                thresholdCacheDirty = true;
            }
            entry = control;
        }
    }
    Redraw();
}

void BrainSceneRenderer::RemoveDataSet(GeneExpression* dataSet)
{
    // Each cached pointer is cleared before its owning shared_ptr is erased, so the getters cannot
    // hand out a freed control.
    ForEachView([dataSet](BrainSceneView& view) { view.RemoveDataSet(dataSet); });
    auto threshold = thresholdControls.find(dataSet);
    if (threshold != thresholdControls.end()) {
        if (threshold->second.get() == cachedThresholdControl)
            cachedThresholdControl = nullptr;
        thresholdControls.erase(threshold);
    }
    auto level = levelControls.find(dataSet);
    if (level != levelControls.end()) {
        if (level->second.get() == cachedLevelControl)
            cachedLevelControl = nullptr;
        levelControls.erase(level);
    }
}

ExpressionThresholdControl* BrainSceneRenderer::GetThresholdControl()
{
    if (!model->AreThresholdControlsVisible())
        return nullptr;
    // The cache is refreshed only when dirty. A current gene without an entry caches null until
    // the next invalidation.
    if (thresholdCacheDirty) {
        GeneExpression* current = model->GetCurrentGene();
        auto found = current ? thresholdControls.find(current) : thresholdControls.end();
        cachedThresholdControl = found != thresholdControls.end() ? found->second.get() : nullptr;
        thresholdCacheDirty = false;
    }
    return cachedThresholdControl;
}

ExpressionLevelThresholdControl* BrainSceneRenderer::GetLevelThresholdControl()
{
    // A level control also needs colour-mode info from the model.
    if (!model->AreThresholdControlsVisible() || !model->GetGeneColorModeInfo())
        return nullptr;
    if (levelCacheDirty) {
        GeneExpression* current = model->GetCurrentGene();
        auto found = current ? levelControls.find(current) : levelControls.end();
        cachedLevelControl = found != levelControls.end() ? found->second.get() : nullptr;
        levelCacheDirty = false;
    }
    return cachedLevelControl;
}

VolumeThresholdControl* BrainSceneRenderer::GetVolumeThresholdControl()
{
    if (!UserPreferences::Instance()->GetVolumeRenderingActive() || !model->AreThresholdControlsVisible())
        return nullptr;
    const BrainStructure* highlighted = model->GetHighlightedStructure();
    if (!highlighted)
        return nullptr;
    // Only the seed-overlay structure, or a structure matching the annotation id of the ontology's
    // structure at index 1, gets the volume control.
    if (highlighted->databaseId == kSeedOverlayStructureId)
        return volumeControl.get();
    const BrainStructure* reference = model->GetAtlas()->GetOntology()->GetStructureByIndex(1);
    return reference && highlighted->annotationId == reference->annotationId ? volumeControl.get() : nullptr;
}

void BrainSceneRenderer::UpdateThresholdControls()
{
    // Called only to refresh the cached threshold control when it is dirty; the pointer it returns
    // is not needed here.
    GetThresholdControl();
    // The controls tell the model of window changes, and its listeners may
    // add or remove data sets meanwhile: walk a copy, skipping what left.
    std::vector<std::pair<GeneExpression*, std::shared_ptr<ExpressionLevelThresholdControl>>> controls(
        levelControls.begin(), levelControls.end());
    for (const auto& [dataSet, control] : controls) {
        auto current = levelControls.find(dataSet);
        // An entry removed or replaced by an earlier control's callbacks is skipped, while the
        // copy keeps the skipped control alive until the loop ends.
        if (current == levelControls.end() || current->second != control)
            continue;
        control->SetRange(dataSet->displayRange.first, dataSet->displayRange.second);
        control->SetColormap(model->GetGeneColorModeInfo());
        control->SetSymmetric(model->UsesCommonExpressionRange());
    }
}

void BrainSceneRenderer::UpdateVolumeColormap()
{
    if (!volumeControl)
        return;
    const BrainStructure* highlighted = model->GetHighlightedStructure();
    // Jet colours need both a current gene or highlighted seed overlay, and colour modes in the
    // atlas. Otherwise a null colormap is passed.
    bool seedColours = model->GetCurrentGene() || (highlighted && highlighted->databaseId == kSeedOverlayStructureId);
    GeneColorModes* modes = model->GetAtlas()->GetGeneColorModes();
    volumeControl->SetColormap(seedColours && modes ? modes->GetJetColormap() : nullptr);
}

bool BrainSceneRenderer::ShowsSeedLayer()
{
    GeneExpression* current = model->GetCurrentGene();
    // Returns true when the current gene's volume is shown with a visible section image, or when
    // the shown atlas structures include the seed-overlay or projection-map structure.
    if (current && !current->volumeBuffer.empty() && sectionImage->IsVisible())
        return true;
    BrainOntology* ontology = model->GetAtlas()->GetOntology();
    for (int id : {kSeedOverlayStructureId, kProjectionMapStructureId}) {
        const BrainStructure* record = ontology->FindStructureById(id);
        if (record && model->GetAtlasStructures().Intersects(record->selfMask))
            return true;
    }
    return false;
}

void BrainSceneRenderer::OnModelChanged(int event, BrainExpressionModel*, int param)
{
    // Only events from kEventExpressionFilterChanged to kEventAtlasImageModeChanged, inclusive,
    // are handled.
    if (event < kEventExpressionFilterChanged || event > kEventAtlasImageModeChanged)
        return;
    // Events arrive outside a paint, from downloads, commands and other
    // windows, and many make or free textures and display lists: they belong
    // in this window's context, whichever is current (or none, after another
    // window closed).
    GLWorkName work("a model event of the 3-D view");
    display->MakeCurrent();
    try {
        HandleModelEvent(event, param);
    } catch (const std::exception& error) {
        ReportError(error.what());
    } catch (...) {
        ReportError("An unexpected error occurred while updating the view.");
    }
}

void BrainSceneRenderer::HandleModelEvent(int event, int param)
{
    // Whether the atlas is human is read once per event and used by several cases below.
    bool human = model->GetAtlas()->IsHumanAtlas();
    switch (event) {
    case kEventExpressionFilterChanged:
    case kEventCuttingPlaneMoved:
        InvalidateExpressionLayers();
        Redraw();
        break;
    case kEventAtlasStructuresChanged:
    case kEventMprPlaneMoved:
        RefreshViews();
        InvalidateExpressionLayers();
        Redraw();
        break;
    case kEventGeneAdded:
        // param is a gene index, and an index the model has no gene for is ignored.
        if (GeneExpression* dataSet = model->GetGene(param))
            AddDataSet(dataSet);
        break;
    case kEventGeneRemoved:
        if (GeneExpression* dataSet = model->GetGene(param))
            RemoveDataSet(dataSet);
        break;
    case kEventMprPlaneVisibilityChanged:
    case kEventMeshDisplayStyleChanged:
    case kEventOriginChanged:
    case kEventZoomChanged:
    case kEventCuttingPlanesVisibilityChanged:
    case kEventThresholdControlsVisibilityChanged:
        Redraw();
        break;
    case kEventGeneColorModeChanged:
        ForEachView([](BrainSceneView& view) { view.UpdateStructureControls(); });
        // Both caches are marked dirty before UpdateThresholdControls, whose first step rebuilds
        // the threshold cache.
        thresholdCacheDirty = true;
        levelCacheDirty = true;
        UpdateThresholdControls();
        SyncCurrentDataSet();
        Redraw();
        break;
    case kEventCompassLocationChanged:
        LayoutViews();
        Redraw();
        break;
    case kEventRotationChanged:
        trackball.SetRotation(model->GetRotation());
        Redraw();
        break;
    case kEventSeedChanged:
        RefreshViews();
        break;
    case kEventGeneColorChanged:
        ForEachView([](BrainSceneView& view) { view.UpdateExpressionLayers(); });
        Redraw();
        break;
    case kEventGeneVisibilityChanged: {
        GeneExpression* dataSet = model->GetGene(param);
        if (!dataSet)
            break;
        if (dataSet->visible) {
            // Only the human atlas passes the newly visible data set to ShowOnlyDataSet.
            if (human)
                ShowOnlyDataSet(dataSet, false);
            ForEachView([dataSet](BrainSceneView& view) { view.UpdateProjectionLayer(dataSet); });
        } else {
            ForEachView([dataSet](BrainSceneView& view) { view.RestoreProjectionLayers(dataSet); });
        }
        SyncCurrentDataSet();
        if (human)
            UpdateSectionImage();
        Redraw();
        break;
    }
    case kEventProbeChanged:
        UpdateSectionImage();
        Redraw();
        break;
    case kEventCurrentGeneChanged:
        thresholdCacheDirty = true;
        levelCacheDirty = true;
        // The current gene passed here may be null when no gene is current.
        if (human)
            ShowOnlyDataSet(model->GetCurrentGene(), true);
        UpdateVolumeColormap();
        // Without visible threshold controls this event requests no redraw.
        if (model->AreThresholdControlsVisible())
            Redraw();
        break;
    case kEventHighlightedStructureChanged:
        ForEachView([](BrainSceneView& view) { view.UpdateSliceLayer(); });
        UpdateVolumeColormap();
        UpdateSectionImage();
        Redraw();
        break;
    case kEventViewReset:
        // The trackball syncs from the model before the views refresh their seed layers.
        SyncTrackballFromModel();
        RefreshViews();
        break;
    case kEventRefreshRequested:
        SetAnimating(false);
        break;
    case kEventImageAlphaChanged:
        if (sectionImage->IsVisible())
            Redraw();
        break;
    case kEventAnnotationAlphaChanged:
        ForEachView([](BrainSceneView& view) { view.UpdateSliceLayer(); });
        Redraw();
        break;
    case kEventExpressionThresholdChanged:
    case kEventExpressionWindowChanged:
        ForEachView([](BrainSceneView& view) { view.UpdateStructureControls(); });
        InvalidateExpressionLayers();
        SyncCurrentDataSet();
        Redraw();
        break;
    case kEventSeedThresholdChanged: {
        // The threshold pair is read once and copied into the lambda for every view.
        float low = model->GetSeedThreshold()[0];
        float high = model->GetSeedThreshold()[1];
        ForEachView([low, high](BrainSceneView& view) { view.SetSeedVolumeWindow(low, high); });
        Redraw();
        break;
    }
    case kEventVolumeThresholdChanged: {
        float low = model->GetVolumeThreshold()[0];
        float high = model->GetVolumeThreshold()[1];
        ForEachView([low, high](BrainSceneView& view) { view.SetVolumeWindow(low, high); });
        Redraw();
        break;
    }
    case kEventAtlasImageModeChanged:
        if (model->GetAtlasImageMode() == 2)
            UpdateSectionImage();
        else
            ShowFullResolutionImage();
        Redraw();
        break;
    default:
        break;
    }
}

void BrainSceneRenderer::ReportError(const std::string& text)
{
    // Without a reporter, the text goes to stderr on a line of its own.
    if (errorReporter)
        errorReporter(text);
    else
        std::cerr << text << '\n';
}
