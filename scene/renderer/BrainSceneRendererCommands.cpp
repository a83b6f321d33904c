/*
 * Carries out the renderer's commands. It moves to bookmarks and points either at once or through
 * a BookmarkInterpolator held in transition while animating is on. It counts, shows and isolates
 * the per-space views, and decides what the section image and information text show for the
 * model's probe or highlighted structure. Navigation builds a target Bookmark and either hands it
 * to the interpolator or applies it straight to the model. Section-image work funnels through
 * ShowSectionImage, where a null section clears the image, while ShowFullResolutionImage turns the
 * probe or seed position into a point in a space and looks up a coronal or sagittal image there.
 */
#include "scene/renderer/BrainSceneRenderer.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainStructure.h"
#include "atlas/StructureMeshSet.h"
#include "core/Browser.h"
#include "core/UserMessages.h"
#include "core/UserPreferences.h"
#include "data/Bookmark.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "gl/GLDisplay.h"
#include "gl/GLTextBox.h"
#include "scene/space/BrainSceneView.h"
#include "scene/space/CentringOrigin.h"
#include "scene/space/StructureAncestry.h"
#include "scene/tiles/TiledImage.h"
#include "scene/tools/AnimatableBookmark.h"
#include "scene/tools/BookmarkInterpolator.h"

#include <algorithm>
#include <array>
#include <locale>
#include <sstream>

namespace {

// Transition times at or below this apply a bookmark at once.
constexpr float ShortestTransition = 0.04f;
// Centring always takes this long whenever it animates, whatever the bookmark speed preference is,
// as long as that preference is above ShortestTransition.
constexpr float CentringSeconds = 0.5f;
// Atlas id for which the full-resolution command opens the seed-correlation page instead of
// looking up a section image.
constexpr int VantorAtlasId = 50000;
// Plane values passed to ShowTiledImage along with each image found.
constexpr int CoronalPlane = 0;
constexpr int SagittalPlane = 1;

// Shown when the lookup throws something that is not a std::exception.
const char* const UnexpectedLookupError = "There was an unexpected error while trying to read reference atlas "
                                          "coordinate information. This application may be damaged.";

// Read fresh on each call, so a changed preference applies to the next move; the value is used as
// the transition length in seconds.
float TransitionSeconds()
{
    return UserPreferences::Instance()->GetBookmarkAnimationSpeed();
}

}

// Any running transition is dropped first, even when the bookmark is null.
void BrainSceneRenderer::GoToBookmark(Bookmark* bookmark, bool immediate)
{
    transition.reset();
    if (!bookmark)
        return;
    const float seconds = TransitionSeconds();
    // Applied at once when the transition would be too short, when immediate is asked for, or when
    // the bookmark cannot be animated; animating is switched off so no transition is stepped
    // afterwards.
    if (seconds <= ShortestTransition || immediate || !IsAnimatableBookmark(*bookmark)) {
        SetAnimating(false);
        bookmark->ApplyTo(model);
        return;
    }
    // The start state is a snapshot of the model under the target's own settings mask, so the
    // interpolator blends only the settings the bookmark carries.
    const Bookmark current("Temp", bookmark->settingsMask, model);
    transition = std::make_shared<BookmarkInterpolator>(current, *bookmark, model, seconds);
    SetAnimating(true);
}

// Without a space, the active view's space is used, or else the first view's; with no views at all
// nothing happens.
void BrainSceneRenderer::CenterOnStructure(BrainStructure* structure, bool immediate, AtlasSpace* space)
{
    if (!structure)
        return;
    if (!space) {
        BrainSceneView* view = activeView ? activeView : (views.empty() ? nullptr : views.front().get());
        if (!view)
            return;
        space = view->GetAtlasSpace();
    }
    StructureMeshSet* meshes = space->GetMeshSet();
    const float* centre = meshes ? meshes->GetStructureCenter(structure) : nullptr;
    // A missing centre, or any coordinate at or below zero, counts as no location: a centre of (0,
    // 120, 80) is ignored.
    if (!centre || !(centre[0] > 0 && centre[1] > 0 && centre[2] > 0))
        return;
    const float point[3] = {centre[0], centre[1], centre[2]};
    CenterOnPoint(point, immediate, space);
}

// A null space means the atlas's first space. The target keeps the model's current four-value
// rotation and changes only the origin, under kBookmarkViewAngle.
void BrainSceneRenderer::CenterOnPoint(const float point[3], bool immediate, AtlasSpace* space)
{
    if (!space)
        space = model->GetAtlas()->GetSpace(0);
    // CentringOrigin derives the origin for the point from the space's dimensions and transform.
    const std::array<float, 3> origin = CentringOrigin(point, space->GetDimensions(), space->GetTransform());

    Bookmark target("Origin Shift", kBookmarkViewAngle);
    const float* rotation = model->GetRotation();
    std::copy(rotation, rotation + 4, target.rotation.begin());
    target.origin = origin;

    // Animates over CentringSeconds unless immediate is set, the speed preference is at or below
    // ShortestTransition, or the target cannot be animated; in those cases the origin is set
    // straight on the model, with notification.
    if (!immediate && TransitionSeconds() > ShortestTransition && IsAnimatableBookmark(target)) {
        const Bookmark current("Temp", kBookmarkViewAngle, model);
        transition = std::make_shared<BookmarkInterpolator>(current, target, model, CentringSeconds);
        SetAnimating(true);
        return;
    }
    SetAnimating(false);
    model->SetOrigin(origin.data(), true);
}

int BrainSceneRenderer::GetVisibleViewCount()
{
    int count = 0;
    for (const auto& view : views)
        if (view->IsVisible())
            ++count;
    return count;
}

// True only when the visible count equals the atlas's space count.
bool BrainSceneRenderer::AreAllViewsVisible()
{
    return model->GetAtlas()->GetSpaceCount() == GetVisibleViewCount();
}

// n counts visible views only. With views A (hidden), B and C, n=1 returns C's space. An n at or
// past the total view count is rejected early; an n past the visible count runs the loop out and
// returns null.
AtlasSpace* BrainSceneRenderer::GetVisibleViewSpace(int n)
{
    if (n < 0 || n >= static_cast<int>(views.size()))
        return nullptr;
    for (const auto& view : views) {
        if (!view->IsVisible())
            continue;
        if (n-- == 0)
            return view->GetAtlasSpace();
    }
    return nullptr;
}

// Null makes every view visible. Otherwise all are hidden and then the shown one is made visible,
// and the layout is redone before the redraw so the remaining views fill the window.
void BrainSceneRenderer::ShowOnlyView(BrainSceneView* shown)
{
    for (const auto& view : views)
        view->SetVisible(!shown);
    if (shown)
        shown->SetVisible(true);
    LayoutViews();
    Redraw();
}

void BrainSceneRenderer::NotifyMouseLeave()
{
    ForEachView([](BrainSceneView& view) { view.MouseLeave(0); });
}

// View rectangles run with y upwards, so the input y is flipped: in a 600-pixel-high window, y=0
// becomes 599. The first visible view whose half-open rectangle holds the point wins.
std::shared_ptr<BrainSceneView> BrainSceneRenderer::GetViewAt(int x, int y)
{
    const int windowY = height - y - 1;
    for (const auto& view : views) {
        if (!view->IsVisible())
            continue;
        if (x >= view->GetX() && x < view->GetX() + view->GetWidth() && windowY >= view->GetY()
            && windowY < view->GetY() + view->GetHeight())
            return view;
    }
    return {};
}

void BrainSceneRenderer::Pan(int dx, int dy)
{
    // Same choice as CenterOnStructure: the active view, else the first.
    BrainSceneView* view = activeView ? activeView : (views.empty() ? nullptr : views.front().get());
    // A view squeezed to nothing has no scale to pan by.
    if (view && view->GetWidth() > 0 && view->GetHeight() > 0)
        view->Pan(dx, dy);
}

void BrainSceneRenderer::ShowOnlyDataSet(GeneExpression* dataSet, bool show)
{
    // The count is read again on every step: each change tells the model's
    // listeners, this renderer among them, which may come back here.
    for (int i = 0; i < model->GetGeneCount(); ++i) {
        // Every other gene is hidden; the matching one is made visible only when show is true and
        // is otherwise left as it is.
        GeneExpression* candidate = model->GetGene(i);
        if (candidate != dataSet)
            model->SetGeneVisible(i, false);
        else if (show)
            model->SetGeneVisible(i, true);
    }
}

// An image counts as available when the tiled image holds one or the model has a probed expressor,
// whose page ViewImages can open instead.
bool BrainSceneRenderer::HasSectionImage()
{
    return sectionImage->HasImage() || model->GetProbeExpressor();
}

void BrainSceneRenderer::ViewImages()
{
    if (!HasSectionImage())
        return;
    // The tiled image's own browser page comes first; the probe's URL from the model is tried only
    // when that opens nothing.
    if (sectionImage->OpenInBrowser())
        return;
    std::string url;
    if (model->GetProbeUrl(&url))
        OpenUrlInBrowser(url.c_str());
}

void BrainSceneRenderer::HideSectionImage()
{
    // Nothing is cleared or redrawn when the image is already hidden.
    if (!sectionImage->IsVisible())
        return;
    sectionImage->Clear();
    Redraw();
}

void BrainSceneRenderer::ResetSectionImage()
{
    if (sectionImage->IsVisible()) {
        ClearSectionImage();
        Redraw();
    }
    // Unlike HideSectionImage, this also drops the model's highlighted structure and probe, each
    // with notification, so other listeners update too.
    model->SetHighlightedStructure(nullptr, true);
    model->SetProbe(nullptr, nullptr, nullptr, true);
}

void BrainSceneRenderer::ShowSectionImage(const SectionImage* section, int viewerParameter, int centreX, int centreY,
                                          int plane, float micronsPerPixel, float targetMicronsPerPixel,
                                          AtlasSpace* space, const char* extraQuery, const char* overlayQuery,
                                          const char* project)
{
    if (!section) {
        sectionImage->Clear();
        return;
    }
    // An empty path leaves the current image as it is rather than clearing it.
    if (section->path.empty())
        return;
    sectionImage->ShowTiledImage(section, viewerParameter, centreX, centreY, plane, micronsPerPixel,
                                 targetMicronsPerPixel, space, extraQuery, overlayQuery, project);
}

void BrainSceneRenderer::ClearSectionImage()
{
    ShowSectionImage(nullptr, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

void BrainSceneRenderer::ShowProbedSection(GeneExpression* dataSet, const Expressor* expressor, AtlasSpace* space)
{
    // The expressor's section is looked up in the data set's image series. The data set id goes in
    // as the viewer parameter, the expressor's image coordinates as the centre, and the series
    // pixel size as the resolution with a target of 0. The intensity range and the data set's
    // service query go in as the extra and overlay queries.
    const SectionImage* section = dataSet->imageSeries.FindSection(expressor->section);
    if (!section) {
        ClearSectionImage();
        return;
    }
    const std::string overlayQuery = dataSet->GetImageServiceQuery();
    ShowSectionImage(section, dataSet->GetId(), expressor->imageX, expressor->imageY,
                     dataSet->imageSeries.planeOfSection, dataSet->imageSeries.pixelSize, 0, space,
                     dataSet->imageSeries.intensityRange.c_str(), overlayQuery.c_str(), dataSet->project.c_str());
}

void BrainSceneRenderer::UpdateSectionImage()
{
    // The display's context is made current first, so the GL work below goes to this display.
    display->MakeCurrent();
    AtlasSpace* probeSpace = model->GetProbeSpace();
    GeneExpression* probeDataSet = model->GetProbeGene();
    const Expressor* expressor = model->GetProbeExpressor();
    const BrainStructure* highlighted = model->GetHighlightedStructure();

    // A probed expressor that lies in a structure takes priority. With atlas image mode other than
    // 2 the full-resolution atlas image is shown; with mode 2 the probed data set's own section is
    // shown, or the image is cleared when there is no such data set.
    if (expressor && expressor->structure) {
        if (model->GetAtlasImageMode() != 2)
            ShowFullResolutionImage();
        else if (probeDataSet)
            ShowProbedSection(probeDataSet, expressor, probeSpace);
        else
            ClearSectionImage();

        std::ostringstream text;
        // The classic locale keeps a point as the decimal separator whatever the user's locale is;
        // numbers are written to 4 significant digits.
        text.imbue(std::locale::classic());
        text.precision(4);
        if (probeDataSet)
            probeDataSet->WriteExpressorInfo(text, expressor, probeSpace);
        informationText->SetText(text.str());
        return;
    }

    // Without a probe, the text gives the highlighted structure's ancestry, or is emptied when
    // there is none or its annotation id is 0, and the image is cleared.
    if (!highlighted || highlighted->annotationId == 0)
        informationText->SetText("");
    else
        informationText->SetText(StructureAncestryText(highlighted));
    ClearSectionImage();
}

void BrainSceneRenderer::ShowFullResolutionImage()
{
    // Any exception from the lookup is shown to the user as a message and does not propagate out
    // of the command.
    try {
        Atlas* atlas = model->GetAtlas();
        if (atlas->GetId() == VantorAtlasId) {
            OpenSeedCorrelationPage(atlas->GetSpace(0));
            return;
        }

        float point[3];
        AtlasSpace* space = nullptr;
        // With a probed expressor and probe space, the point is the expressor's voxel index times
        // the view-volume spacing: x=10 with spacing 25 gives 250. Otherwise the seed space's MPR
        // plane positions are scaled by dimension and spacing, so dimension 528, position 0.5 and
        // spacing 25 give 6600.
        if (const Expressor* expressor = model->GetProbeExpressor(); expressor && model->GetProbeSpace()) {
            space = model->GetProbeSpace();
            const float* spacing = space->GetViewVolumeSpacing();
            point[0] = expressor->x * spacing[0];
            point[1] = expressor->y * spacing[1];
            point[2] = expressor->z * spacing[2];
        } else {
            space = model->GetSeedSpace();
            if (!space)
                return;
            const unsigned* dimensions = space->GetDimensions();
            const float* spacing = space->GetViewVolumeSpacing();
            for (int i = 0; i < 3; ++i)
                point[i] = static_cast<float>(dimensions[i]) * model->GetMprPlanePosition(i) * spacing[i];
        }

        int seriesId = 0;
        float u = 0;
        float v = 0;
        SectionImage* image = nullptr;
        int plane = SagittalPlane;
        // A mode other than 0 searches sagittal images. Mode 0 searches coronal ones, unless the
        // space has none; then the mode is switched to 1 without notification and sagittal is
        // used.
        if (model->GetAtlasImageMode() != 0) {
            image = space->FindSagittalImage(point[0], point[1], point[2], &seriesId, &u, &v);
        } else if (!space->HasCoronalImages()) {
            model->SetAtlasImageMode(1, false);
            image = space->FindSagittalImage(point[0], point[1], point[2], &seriesId, &u, &v);
        } else {
            image = space->FindCoronalImage(point[0], point[1], point[2], &seriesId, &u, &v);
            plane = CoronalPlane;
        }

        if (!image) {
            sectionImage->ShowPlaceholder();
            return;
        }
        // u and v are rounded to the nearest pixel and offset by the image's origin: u=12.6 with
        // image x 100 gives 113. The image is then shown at 1 micron per pixel with a target of 16
        // and empty queries.
        const int centreX = static_cast<int>(u + 0.5f) + image->x;
        const int centreY = static_cast<int>(v + 0.5f) + image->y;
        sectionImage->ShowTiledImage(image, seriesId, centreX, centreY, plane, 1.0f, 16.0f, space, "", "", "");
    } catch (const std::exception& error) {
        ShowErrorMessage(error.what());
    } catch (...) {
        ShowErrorMessage(UnexpectedLookupError);
    }
}

void BrainSceneRenderer::OpenSeedCorrelationPage(AtlasSpace* space)
{
    // The seed is scaled by each dimension before being mapped to the grid; when the mapping
    // fails, no page opens.
    const float* seed = model->GetSeedPosition();
    const unsigned* dimensions = space->GetDimensions();
    int gx = 0;
    int gy = 0;
    int gz = 0;
    if (!space->MapToVantorGrid(seed[0] * static_cast<float>(dimensions[0]),
                                seed[1] * static_cast<float>(dimensions[1]),
                                seed[2] * static_cast<float>(dimensions[2]), &gx, &gy, &gz))
        return;
    std::ostringstream url;
    // Classic locale, so the grid integers are written without group separators.
    url.imbue(std::locale::classic());
    url << UserPreferences::Instance()->GetServerUrl() << "/Vantor/all_coronal?correlation&seedPoint=" << gx << ","
        << gy << "," << gz;
    OpenUrlInBrowser(url.str().c_str());
}
