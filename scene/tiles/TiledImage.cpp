/*
 * Shows one section image as a panel of tiles fetched from an image server, with an optional
 * expression overlay, an overview thumbnail beside the panel and a progress bar. A Show call
 * records the image and its scale, then requests tiles at once or first fetches the image
 * properties. RequestTiles computes the layout, cancels the old fetches and starts one fetch per
 * tile and layer, plus one overview fetch. The fetch callbacks decode into per-tile buffers, copy
 * finished tiles into the panel textures and count down pendingCount, and Draw paints from that
 * shared state.
 */
#include "scene/tiles/TiledImage.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/SectionImage.h"
#include "core/Browser.h"
#include "core/Clock.h"
#include "core/JpegCodec.h"
#include "core/UserMessages.h"
#include "gl/GLBeginEndScope.h"
#include "gl/GLDisplay.h"
#include "gl/GLTextBox.h"
#include "scene/common/SceneRenderer.h"
#include "scene/tiles/SectionViewerUrl.h"
#include "scene/tiles/TileCaches.h"
#include "scene/tiles/TilePixels.h"
#include "scene/tiles/ZoomifyInfoFetcher.h"

#include <boost/format.hpp>

#include <algorithm>
#include <climits>
#include <exception>
#include <locale>

namespace {

// Seconds between repaints while tiles arrive, so that a burst of arrivals causes few redraws.
constexpr double kRepaintInterval = 0.25;
// Client tags of the fetches.
constexpr int kImageTag = 0;
constexpr int kOverlayTag = 1;
constexpr int kOverviewTag = 2;
// A text box's band reaches 6 pixels left and 12 right of its text: text
// this far from either side keeps the band inside the panel.
constexpr int kNoticeMargin = 12;
// Image servers cut their pyramids into tiles of a few hundred pixels. The
// tile size bounds every tile decoded on the GUI thread, so a properties
// document naming a larger one is refused; an overview may always be this
// large.
constexpr int kLargestTileSize = 1024;

// Fills a one-argument template; boost::format throws when the template expects another count, and
// the Show calls catch that.
std::string FormatUrl(const std::string& urlTemplate, const std::string& value)
{
    return (boost::format(urlTemplate, std::locale::classic()) % value).str();
}

const char* OrEmpty(const char* text)
{
    return text ? text : "";
}

int OverviewBoxSize(AtlasSpace* space, int axis)
{
    // The space's size along the axis, dimensions times spacing, divided by 60.8 and rounded half
    // up; e.g. 456 voxels at 25 give 11400 / 60.8 = 187.5, hence 188.
    return static_cast<int>(space->GetDimensions()[axis] * space->GetViewVolumeSpacing()[axis] / 60.8 + 0.5);
}

// Decodes a tile's bytes; false when they hold no image or one larger than
// the bound, which is refused before any pixel is decoded.
bool Decode(ZoomifyTileFetcher* fetcher, int maxWidth, int maxHeight, ImageBuffer* out)
{
    try {
        // An exception from the decoder counts as a failed decode.
        return DecodeJpegWithin(fetcher->GetData(), fetcher->GetDataSize(), maxWidth, maxHeight, out);
    } catch (const std::exception&) {
        return false;
    }
}

// The overview shows the section within its space: an image more than twice
// the space's extent at the overview's scale is no overview of it.
int LargestOverviewSide(int boxSide, float overviewMicronsPerPixel)
{
    // A zero, negative or NaN scale falls back to the tile bound.
    if (!(overviewMicronsPerPixel > 0))
        return kLargestTileSize;
    // E.g. a box side of 200 at an overview scale twice kOverviewMicronsPerPixel gives 200, which
    // the clamp lifts to 1024, so the bound never falls below the tile limit.
    const double side = 2.0 * boxSide * kOverviewMicronsPerPixel / overviewMicronsPerPixel;
    return static_cast<int>(std::clamp<double>(side, kLargestTileSize, INT_MAX));
}

}

// Each tile's two fetchers go through the process's image cache and overlay cache respectively.
TiledImage::Tile::Tile() : imageFetcher(ImageTileCache()), overlayFetcher(OverlayTileCache()) {}

TiledImage::TiledImage(int panelWidth, int panelHeight, SceneRenderer* renderer, Clock clock)
    : clock(clock ? std::move(clock) : Clock(CurrentTimeSeconds)),
      overviewFetcher(ImageTileCache()),
      overviewTexture(std::make_shared<GLTexture>()),
      imageTexture(std::make_shared<GLTexture>(panelWidth, panelHeight, GL_BGRA, GL_LINEAR)),
      overlayTexture(std::make_shared<GLTexture>(panelWidth, panelHeight, GL_BGRA, GL_LINEAR)),
      renderer(renderer),
      panelWidth(panelWidth),
      panelHeight(panelHeight)
{
    // Starts both panel textures out white before any tile arrives.
    FillPanelTextures();
}

TiledImage::~TiledImage() = default;

void TiledImage::ShowTiledImage(const SectionImage* section, int newViewerParameter, int newCentreX, int newCentreY,
                                int newPlane, float newMicronsPerPixel, float newTargetMicronsPerPixel,
                                AtlasSpace* newSpace, const char* newExtraQuery, const char* newOverlayQuery,
                                const char* newProject)
{
    // The query strings are stored even when the call ends in Clear; null texts become empty.
    placeholder = false;
    extraQuery = OrEmpty(newExtraQuery);
    overlayQuery = OrEmpty(newOverlayQuery);
    project = OrEmpty(newProject);
    // Without a section or a space nothing can be fetched, so the panel is hidden and any running
    // fetches are stopped.
    if (!section || !newSpace) {
        Clear();
        return;
    }
    try {
        ShowImage(section->path, section->expressionPath, newCentreX, newCentreY, newPlane, newMicronsPerPixel,
                  newTargetMicronsPerPixel, section->id, newViewerParameter, newSpace);
        // The default tile size, used until the image properties say otherwise.
        tileSize = 256;
        // The section's image size when it gives a positive one, else its full size.
        if (section->imageWidth >= 1 && section->imageHeight >= 1) {
            imageWidth = section->imageWidth;
            imageHeight = section->imageHeight;
        } else {
            imageWidth = section->width;
            imageHeight = section->height;
        }
        left = section->x;
        top = section->y;
        fullWidth = section->width;
        fullHeight = section->height;
        infoFetcher.reset();
        // With a known size the tiles are requested at once; only when both sides are zero is
        // ImageProperties.xml fetched first, with InfoReceived carrying on from there.
        if (imageWidth != 0 || imageHeight != 0)
            RequestTiles();
        else
            infoFetcher = std::make_unique<ZoomifyInfoFetcher>(imageBaseUrl + "/ImageProperties.xml", this);
    } catch (const std::exception&) {
        // A template error or a failed request leaves the panel cleared rather than half set up.
        Clear();
    }
}

void TiledImage::ShowRegionImage(const char* newImagePath, int newCentreX, int newCentreY, int width, int height,
                                 int newPlane, float newMicronsPerPixel, float newTargetMicronsPerPixel,
                                 int newImageKey, int newViewerParameter, AtlasSpace* newSpace, int newLeft,
                                 int newTop, int newFullWidth, int newFullHeight, const char* newExtraQuery,
                                 const char* newOverlayQuery, const char* newProject)
{
    placeholder = false;
    extraQuery = OrEmpty(newExtraQuery);
    overlayQuery = OrEmpty(newOverlayQuery);
    project = OrEmpty(newProject);
    if (!newImagePath || !newSpace) {
        Clear();
        return;
    }
    try {
        // A region image has no overlay path, so only the image layer is fetched.
        ShowImage(newImagePath, std::string(), newCentreX, newCentreY, newPlane, newMicronsPerPixel,
                  newTargetMicronsPerPixel, newImageKey, newViewerParameter, newSpace);
        tileSize = 256;
        imageWidth = width;
        imageHeight = height;
        left = newLeft;
        top = newTop;
        fullWidth = newFullWidth;
        fullHeight = newFullHeight;
        infoFetcher.reset();
        RequestTiles();
    } catch (const std::exception&) {
        Clear();
    }
}

void TiledImage::ShowImage(const std::string& newImagePath, const std::string& overlayPath, int newCentreX,
                           int newCentreY, int newPlane, float newMicronsPerPixel, float newTargetMicronsPerPixel,
                           int newImageKey, int newViewerParameter, AtlasSpace* newSpace)
{
    space = newSpace;
    // The project picks the tile template, which is why both Show calls store the project before
    // calling here.
    const std::string& tileTemplate = space->GetAtlas()->GetImageTileUrl(project.c_str());
    imagePath = newImagePath;
    imageBaseUrl = FormatUrl(tileTemplate, imagePath);
    overlayBaseUrl = overlayPath.empty() ? std::string() : FormatUrl(tileTemplate, overlayPath);
    centreX = newCentreX;
    centreY = newCentreY;
    imageKey = newImageKey;
    viewerParameter = newViewerParameter;
    plane = newPlane;
    // Non-positive scales fall back to 1 and to 8 microns per pixel.
    micronsPerPixel = newMicronsPerPixel > 0 ? newMicronsPerPixel : 1.0f;
    targetMicronsPerPixel = newTargetMicronsPerPixel > 0 ? newTargetMicronsPerPixel : 8.0f;
    // Plane 1 takes the overview's width from the space's axis 0 and every other plane from axis
    // 2; the height always comes from axis 1.
    overviewBoxWidth = OverviewBoxSize(space, plane == 1 ? 0 : 2);
    overviewBoxHeight = OverviewBoxSize(space, 1);
}

void TiledImage::InfoReceived(ZoomifyInfoFetcher* fetcher)
{
    // A tile size above the bound is refused before any tile is requested, since every decode is
    // limited to the tile size.
    if (fetcher->GetTileSize() > kLargestTileSize) {
        InfoFailed(fetcher, "Unexpected tile size in image properties.");
        return;
    }
    tileSize = fetcher->GetTileSize();
    imageWidth = fetcher->GetWidth();
    imageHeight = fetcher->GetHeight();
    infoFetcher.reset();
    try {
        RequestTiles();
    } catch (const std::exception&) {
        Clear();
    }
}

void TiledImage::InfoFailed(ZoomifyInfoFetcher*, const std::string& message)
{
    ShowErrorMessage(message);
    // Zeroing pendingCount stops Draw from showing the progress bar.
    pendingCount = 0;
}

void TiledImage::RequestTiles()
{
    TiledImageRequest request;
    request.tileSize = tileSize;
    request.imageWidth = imageWidth;
    request.imageHeight = imageHeight;
    request.panelWidth = panelWidth;
    request.panelHeight = panelHeight;
    request.centreX = centreX;
    request.centreY = centreY;
    request.left = left;
    request.top = top;
    request.micronsPerPixel = micronsPerPixel;
    request.targetMicronsPerPixel = targetMicronsPerPixel;
    // The layout is computed before the old fetches are cancelled, so if it throws, the current
    // tiles keep running until the caller's Clear.
    const TiledImageLayout next = ComputeTiledImageLayout(request);

    CancelFetches();
    layout = next;
    // One record per tile of the range; records that stay keep their
    // addresses.
    const std::size_t count = static_cast<std::size_t>(layout.TileCount());
    // Shrinking destroys the records past the new count, after their fetches were cancelled above.
    tiles.resize(count);
    for (auto& tile : tiles)
        if (!tile)
            tile = std::make_unique<Tile>();
    lastRepaintTime = lastProgressTime = clock();
    // Each tile counts once per layer, e.g. a 3 by 2 range with an overlay gives 12; the overview
    // fetch is not counted.
    pendingCount = layout.TileCount() * (overlayBaseUrl.empty() ? 1 : 2);

    // The overview asks for the whole section region scaled down by the overview factor; e.g. a
    // full width of 4000 at factor 16 asks for 250 pixels.
    const int Fo = layout.overviewFactor;
    std::string overviewQuery = imagePath + "&zoom=" + std::to_string(layout.overviewZoom) +
                                "&top=" + std::to_string(top) + "&left=" + std::to_string(left) +
                                "&width=" + std::to_string(fullWidth / Fo) +
                                "&height=" + std::to_string(fullHeight / Fo);
    if (!extraQuery.empty())
        overviewQuery += "&" + extraQuery;
    const std::string overviewUrl =
        FormatUrl(space->GetAtlas()->GetImageServiceUrl(project.c_str()), overviewQuery);
    // Null client data marks this fetch as the overview in TileReceived and TileFailed.
    overviewFetcher.FetchRegion(overviewUrl, nullptr, this, imageKey, layout.overviewZoom, nullptr, kOverviewTag);

    const std::string tileQuery = extraQuery.empty() ? std::string() : "?" + extraQuery;
    std::size_t index = 0;
    // Tiles are visited row by row, which matches the index order of the records.
    for (int row = layout.firstRow; row <= layout.lastRow; ++row) {
        for (int column = layout.firstColumn; column <= layout.lastColumn; ++column) {
            Tile* tile = tiles[index++].get();
            tile->placement = PlaceTile(layout, tileSize, column, row);
            tile->requested = true;
            tile->imageFetcher.FetchTile(imageBaseUrl, tileQuery.c_str(), this, imageKey, layout.zoom, column, row,
                                         tile, kImageTag);
            if (!overlayBaseUrl.empty())
                tile->overlayFetcher.FetchTile(overlayBaseUrl, overlayQuery.c_str(), this, imageKey, layout.zoom,
                                               column, row, tile, kOverlayTag);
        }
    }
    // Visibility is set only after every fetch has started, so an exception above reaches the
    // caller's Clear without showing a half-requested panel.
    visible = true;
    Repaint();
}

void TiledImage::TileReceived(ZoomifyTileFetcher* fetcher)
{
    // The client data is the Tile for panel fetches and null for the overview.
    Tile* tile = static_cast<Tile*>(fetcher->GetClientData());
    const int tag = fetcher->GetClientTag();
    if (!tile) {
        if (tag == kOverviewTag)
            ReceiveOverview(fetcher);
        return;
    }
    ReceiveTile(tile, fetcher, tag == kOverlayTag);
    // A tile is copied only once its image has decoded, and its overlay too when there is one;
    // whichever layer arrives second does the copy.
    if (tile->imageReady && (overlayBaseUrl.empty() || tile->overlayReady)) {
        CopyPixels(&tile->imagePixels, imageTexture.get(), tile->placement.sourceOrigin,
                   tile->placement.destination);
        if (!overlayBaseUrl.empty())
            CopyPixels(&tile->overlayPixels, overlayTexture.get(), tile->placement.sourceOrigin,
                       tile->placement.destination);
    }
    // Every received panel fetch leaves the count, whether it decoded or not.
    --pendingCount;
    const double now = clock();
    // Repaints at most once per interval, and always on the last tile; each such repaint also
    // trims the caches.
    if (pendingCount < 1 || now - lastRepaintTime >= kRepaintInterval) {
        lastRepaintTime = now;
        RepaintAndTrim();
    }
}

void TiledImage::ReceiveOverview(ZoomifyTileFetcher* fetcher)
{
    // Each side is bounded by LargestOverviewSide, so an oversized overview is refused before
    // decoding.
    if (Decode(fetcher, LargestOverviewSide(overviewBoxWidth, layout.overviewMicronsPerPixel),
               LargestOverviewSide(overviewBoxHeight, layout.overviewMicronsPerPixel), &overviewPixels)) {
        // The texture is made at the next draw, where the window's context
        // is current.
        overviewShown = true;
        overviewStale = true;
        Repaint();
    } else {
        // An overview that fails to decode is dropped from the cache, so a later request downloads
        // it again.
        fetcher->RemoveFromCache();
    }
    fetcher->Cancel();
}

void TiledImage::ReceiveTile(Tile* tile, ZoomifyTileFetcher* fetcher, bool overlay)
{
    // Each layer's decode is bounded by the tile size on both sides.
    if (Decode(fetcher, tileSize, tileSize, overlay ? &tile->overlayPixels : &tile->imagePixels)) {
        (overlay ? tile->overlayReady : tile->imageReady) = true;
        // receivedCount lets InsidePanel accept clicks once any layer has arrived.
        ++receivedCount;
        fetcher->Cancel();
        return;
    }
    // So that the next request downloads it again. The layer still waiting
    // would never be copied: it leaves the pending count too.
    fetcher->RemoveFromCache();
    // Clearing requested keeps TileFailed from counting this tile as missing a second time.
    tile->requested = false;
    ++missingCount;
    fetcher->Cancel();
    CancelPending(overlay ? tile->imageFetcher : tile->overlayFetcher);
}

void TiledImage::CancelPending(ZoomifyTileFetcher& fetcher)
{
    // Only a fetch that is still active leaves the pending count, so no layer is subtracted twice.
    if (fetcher.IsActive()) {
        fetcher.Cancel();
        --pendingCount;
    }
}

void TiledImage::TileFailed(ZoomifyTileFetcher* fetcher, const std::string&)
{
    Tile* tile = static_cast<Tile*>(fetcher->GetClientData());
    if (!tile) {
        // An overview failure only stops that fetch; the panel's counts and notice are untouched.
        overviewFetcher.Cancel();
        return;
    }
    if (tile->imageFetcher.IsActive())
        tile->imageReady = false;
    if (tile->overlayFetcher.IsActive())
        tile->overlayReady = false;
    CancelPending(tile->imageFetcher);
    CancelPending(tile->overlayFetcher);
    // A tile counts as missing once, whether one layer or both fail.
    if (tile->requested)
        ++missingCount;
    tile->requested = false;
    RepaintAndTrim();
}

void TiledImage::TileProgress(ZoomifyTileFetcher*, int)
{
    // Progress only advances the bar, at most once per repaint interval.
    const double now = clock();
    if (now - lastProgressTime >= kRepaintInterval) {
        ++progressCounter;
        lastProgressTime = now;
        Repaint();
    }
}

void TiledImage::CancelFetches()
{
    // Resetting the info fetcher stops a properties fetch that may still be running.
    infoFetcher.reset();
    // Every record, requested or not: a layer may still fetch for a record
    // whose other layer failed.
    for (auto& tile : tiles) {
        tile->requested = false;
        tile->imageReady = false;
        tile->overlayReady = false;
        tile->imageFetcher.Cancel();
        tile->overlayFetcher.Cancel();
    }
    overviewFetcher.Cancel();
    overviewShown = false;
    progressCounter = 0;
    receivedCount = 0;
    pendingCount = 0;
    missingCount = 0;
    lastRepaintTime = 0;
    lastProgressTime = 0;
    // Blanks the panel so the tiles of the previous image do not show among the new ones.
    FillPanelTextures();
}

void TiledImage::Clear()
{
    visible = false;
    CancelFetches();
}

void TiledImage::ShowPlaceholder()
{
    visible = true;
    // A placeholder draws as a grey panel instead of the textures, with all fetches stopped.
    placeholder = true;
    CancelFetches();
    Repaint();
}

std::string TiledImage::GetNotice() const
{
    // There is no notice while tiles are still pending or when nothing failed.
    if (!visible || placeholder || pendingCount > 0 || missingCount == 0)
        return std::string();
    // Every tile missing gives the full-failure text; e.g. 3 missing of 6 gives the partial one.
    if (missingCount >= layout.TileCount())
        return "The section image could not be loaded from the image server.";
    return "Part of the section image could not be loaded from the image server.";
}

bool TiledImage::HasImage() const
{
    return visible && (!imageBaseUrl.empty() || !overlayBaseUrl.empty());
}

void TiledImage::CopyPixels(const ImageBuffer* source, GLTexture* target, const int sourceOrigin[2],
                            const int destination[4])
{
    CopyTilePixels(*source, sourceOrigin, target->pixels.data(), target->width, target->height, destination);
    target->SetModified();
}

void TiledImage::FillPanelTextures()
{
    for (GLTexture* texture : {imageTexture.get(), overlayTexture.get()}) {
        std::fill(texture->pixels.begin(), texture->pixels.end(), std::uint8_t{255});
        texture->SetModified();
    }
}

void TiledImage::Repaint()
{
    if (GLDisplay* display = renderer ? renderer->GetDisplay() : nullptr)
        display->Redraw();
}

void TiledImage::RepaintAndTrim()
{
    Repaint();
    for (MemoryTileCache* cache : {ImageTileCache(), OverlayTileCache()})
        if (cache)
            cache->Trim();
}

bool TiledImage::OpenInBrowser()
{
    // The web viewer is given no overlay, so a panel showing one is not opened there.
    if (!HasImage() || !overlayBaseUrl.empty())
        return false;
    const Atlas* atlas = space->GetAtlas();
    // The position is taken relative to the section's region: the centre minus the region's left
    // and top.
    const std::string url = SectionViewerUrl(atlas->GetAtlasImageViewerUrl(""), atlas->GetImageViewerUrl(""),
                                             imageKey, viewerParameter, centreX - left, centreY - top);
    OpenUrlInBrowser(url.c_str());
    return true;
}

bool TiledImage::InsidePanel(int x, int y) const
{
    // The edges are inclusive, so a 400-pixel panel accepts x from 0 through 400.
    return visible && receivedCount > 0 && x >= 0 && x <= panelWidth && y >= 0 && y <= panelHeight;
}

bool TiledImage::MouseDown(int, int x, int y, int, int)
{
    if (InsidePanel(x, y))
        return true;
    // The overview box starts one pixel right of the panel, where DrawOverview draws it.
    return overviewShown && x >= panelWidth + 1 && x <= panelWidth + 1 + overviewBoxWidth && y >= 0 &&
           y <= overviewBoxHeight;
}

bool TiledImage::MouseDoubleClick(int button, int x, int y, int, int)
{
    if (button != MouseButtonLeft || !InsidePanel(x, y))
        return false;
    try {
        return OpenInBrowser();
    } catch (const std::exception& error) {
        // A bad viewer template is reported, and the click still counts as handled.
        ShowErrorMessage(error.what());
        return true;
    }
}

void TiledImage::Draw(float overlayAlpha)
{
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_SCISSOR_BIT | GL_CURRENT_BIT);
    struct RestoreAttributes
    {
        // Pops the pushed attributes on every exit from Draw, including one through an exception.
        ~RestoreAttributes() { glPopAttrib(); }
    } restore;
    if (visible)
        DrawPanel(overlayAlpha);
    if (overviewShown)
        DrawOverview();
    if (pendingCount > 0)
        DrawProgress();
}

void TiledImage::DrawPanel(float overlayAlpha)
{
    glDisable(GL_BLEND);
    if (placeholder) {
        glColor3f(0.5f, 0.5f, 0.5f);
        glRecti(0, 0, panelWidth, panelHeight);
    } else {
        imageTexture->Draw(0, 0);
        if (!overlayBaseUrl.empty()) {
            // The overlay's opacity goes into the destination alpha, which
            // the overlay's blend then reads.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
            glColor4f(0, 0, 0, overlayAlpha);
            glRecti(0, 0, panelWidth, panelHeight);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glEnable(GL_BLEND);
            // The overlay's colour is weighted by the stored alpha and the image beneath by its
            // complement; e.g. alpha 0.25 shows a quarter of the overlay.
            glBlendFunc(GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA);
            overlayTexture->Draw(0, 0);
            glDisable(GL_BLEND);
        }
    }
    DrawRuler();
    DrawNotice();
}

void TiledImage::DrawRuler()
{
    constexpr float kTick = 5;
    const float width = static_cast<float>(panelWidth);
    const float height = static_cast<float>(panelHeight);
    // A tick every 100 µm; none when they would be closer than a pixel.
    const float step = layout.micronsPerPixel > 0 ? 100.0f / layout.micronsPerPixel : 0.0f;
    glPushMatrix();
    // Shifts the lines into pixel interiors so that one-pixel lines land on whole pixels.
    glTranslatef(0.375f, 0.375f, 0);
    glColor3f(0, 1, 1);
    // E.g. at 2 microns per pixel, a tick is drawn every 50 pixels along each edge.
    if (step >= 1) {
        GLBeginEndScope lines(GL_LINES);
        for (float x = 0; x <= width; x += step) {
            glVertex2f(x, 0);
            glVertex2f(x, kTick);
            glVertex2f(x, height - 1 - kTick);
            glVertex2f(x, height - 1);
        }
        for (float y = 0; y <= height; y += step) {
            glVertex2f(0, y);
            glVertex2f(kTick, y);
            glVertex2f(width - 1 - kTick, y);
            glVertex2f(width - 1, y);
        }
    }
    {
        GLBeginEndScope frame(GL_LINE_LOOP);
        glVertex2f(0, 0);
        glVertex2f(width - 1, 0);
        glVertex2f(width - 1, height - 1);
        glVertex2f(0, height - 1);
    }
    glPopMatrix();
}

void TiledImage::DrawOverview()
{
    // The texture is rebuilt only once for each newly decoded overview.
    if (overviewStale) {
        overviewTexture->Create(overviewPixels.width, overviewPixels.height, GL_BGRA, GL_LINEAR);
        std::copy(overviewPixels.pixels.begin(), overviewPixels.pixels.end(), overviewTexture->pixels.begin());
        overviewTexture->SetModified();
        overviewStale = false;
    }
    const int boxX = panelWidth + 1;
    glDisable(GL_BLEND);
    glColor3f(1, 1, 1);
    glRecti(boxX, 0, boxX + overviewBoxWidth, overviewBoxHeight);

    // The scissor box is in window pixels: find where the box lies.
    GLfloat modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glEnable(GL_SCISSOR_TEST);
    // Entries 12 and 13 hold the modelview's translation, so the scissor is placed where the box
    // lands under a translation-only modelview.
    glScissor(static_cast<GLint>(modelview[12]) + boxX, static_cast<GLint>(modelview[13]),
              std::max(0, overviewBoxWidth), std::max(0, overviewBoxHeight));

    // Scales the drawing so the overview's pixels match kOverviewMicronsPerPixel; e.g. an overview
    // at twice that scale is drawn twice as large.
    const float scale = layout.overviewMicronsPerPixel / static_cast<float>(kOverviewMicronsPerPixel);
    const int width = overviewTexture->width;
    const int height = overviewTexture->height;
    // Centres the texture in the box in scaled units; a texture larger than the box gets negative
    // offsets, and the scissor crops it.
    const int x = static_cast<int>((overviewBoxWidth / scale - width) / 2);
    const int y = static_cast<int>((overviewBoxHeight / scale - height) / 2);
    glPushMatrix();
    glTranslatef(static_cast<float>(boxX), 0, 0);
    glScalef(scale, scale, 1);
    overviewTexture->Draw(x, y);
    // The rectangle's rows count from the image's top.
    const int* rect = layout.overviewRect;
    glTranslatef(0.375f, 0.375f, 0);
    glColor3f(1, 0, 0);
    {
        GLBeginEndScope loop(GL_LINE_LOOP);
        // Subtracting each row from y + height flips the rectangle's top-down rows into GL's
        // upward y.
        glVertex2i(x + rect[0], y + height - rect[1]);
        glVertex2i(x + rect[2], y + height - rect[1]);
        glVertex2i(x + rect[2], y + height - rect[3]);
        glVertex2i(x + rect[0], y + height - rect[3]);
    }
    glPopMatrix();
    glDisable(GL_SCISSOR_TEST);
}

void TiledImage::DrawNotice()
{
    const std::string notice = GetNotice();
    if (notice.empty())
        return;
    GLDisplay* display = renderer ? renderer->GetDisplay() : nullptr;
    // The text box is made lazily, on the first notice shown once a display exists.
    if (!noticeText && display) {
        // Left-aligned, as the band is laid behind the text from its left
        // end; the text is centred by where it is drawn.
        noticeText = display->CreateTextBox(panelWidth - 2 * kNoticeMargin, 3, false, 0);
        if (noticeText)
            noticeText->SetBackground(true);
    }
    if (!noticeText)
        return;
    // The text is set only when it changes.
    if (notice != noticeShown) {
        noticeText->SetText(notice);
        noticeShown = notice;
    }
    // The glyphs carry their coverage in colour and alpha alike.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    noticeText->Draw((panelWidth - noticeText->GetTextWidth()) / 2, (panelHeight - noticeText->GetHeight()) / 2);
    glDisable(GL_BLEND);
}

void TiledImage::DrawProgress()
{
    const int blocks = progressCounter + 1;
    // The bar grows by one 8-pixel block per progress step and restarts from one block when it
    // would pass the panel's width; e.g. a 400-pixel panel fits 50 blocks.
    if (blocks > panelWidth / 8) {
        progressCounter = 0;
        return;
    }
    glDisable(GL_BLEND);
    glColor3f(0, 1, 0);
    // Each block is 6 by 4 pixels, with a 2-pixel gap before the next.
    for (int block = 0; block < blocks; ++block)
        glRecti(2 + 8 * block, 2, 8 + 8 * block, 6);
}
