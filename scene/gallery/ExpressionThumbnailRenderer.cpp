/*
 * Runs one gallery cell. SetOwner makes its text boxes and buttons once. SetDataSet resets the
 * cell through Clear, then either reads cached thumbnail bytes or opens a transfer whose callbacks
 * feed the progress counts, LoadThumbnail and the shared byte cache. Draw builds one display list
 * per ontology structure on first use, draws the cloud turned by the owner's angle and limited by
 * the model's expression filter, then places the caption, progress bar and buttons from the
 * owner's cell sizes. A press arms one button, moves track whether the pointer still lies on it,
 * and the release acts through the search controller or the owner's download queue. SetOwner must
 * come before SetDataSet for a thumbnail to load, because LoadThumbnail does nothing without an
 * owner.
 */
#include "scene/gallery/ExpressionThumbnailRenderer.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "atlas/StructureMask.h"
#include "core/MemoryStream.h"
#include "core/MemoryStreamRef.h"
#include "core/NetFile.h"
#include "data/BrainExpressionModel.h"
#include "data/ExpressionCaches.h"
#include "data/GeneExpression.h"
#include "data/PagedGeneList.h"
#include "data/SearchController.h"
#include "gl/GLBeginEndScope.h"
#include "gl/GLDisplay.h"
#include "gl/GLTextBox.h"
#include "gl/GLTextureButton.h"
#include "scene/controls/IconTextures.h"
#include "scene/gallery/GalleryThumbnailPuts.h"
#include "scene/gallery/ThumbnailCacheKey.h"
#include "scene/gallery/ThumbnailCellLayout.h"
#include "scene/gallery/ThumbnailCellOwner.h"

#include <GL/glew.h>

#include <boost/format.hpp>

#include <algorithm>
#include <locale>
#include <optional>
#include <stdexcept>

namespace {

constexpr const char* kNotAvailable = "3D not available";

// The text column starts this far right of the picture area.
constexpr int kColumnGap = 4;
// The caption box is created with this many lines, and the label layout is told the same count.
constexpr int kCaptionBoxLines = 3;

}

ExpressionThumbnailRenderer::ExpressionThumbnailRenderer() = default;

ExpressionThumbnailRenderer::~ExpressionThumbnailRenderer()
{
    Clear();
}

void ExpressionThumbnailRenderer::SetPosition(int newX, int newY)
{
    x = newX;
    y = newY;
}

void ExpressionThumbnailRenderer::SetOwner(ThumbnailCellOwner* newOwner)
{
    // A second owner, or a null one, is ignored, so the boxes and buttons are made once only.
    if (owner || !newOwner)
        return;
    owner = newOwner;
    GLDisplay* display = owner->GetDisplay();
    captionBox = display->CreateTextBox(160, kCaptionBoxLines, false, 0);
    downloadButton = std::make_unique<GLTextureButton>(display, "Download");
    geneButton = std::make_unique<GLTextureButton>(0, 0, 16, 16);
    LoadBoxedArrowIconTexture(geneButton->GetImage());
    similarButton = std::make_unique<GLTextureButton>(0, 0, 16, 16);
    LoadBoxedBarIconTexture(similarButton->GetImage());
    messageBox = display->CreateTextBox(100, 1, false, 0);
}

void ExpressionThumbnailRenderer::SetSearchController(SearchController* newController)
{
    controller = newController;
}

bool ExpressionThumbnailRenderer::IsLoaded()
{
    return shown;
}

void ExpressionThumbnailRenderer::Clear()
{
    // Completion callbacks clear request themselves, so a pointer still set here means a live
    // transfer.
    if (request) {
        request->Cancel();
        request = nullptr;
    }
    lists.Reset();
    loaded = false;
    downloadOffered = false;
    // A press that outlives its data set must not act on the next one.
    pressedButton = Button::None;
    downloadPressed = false;
    genePressed = false;
    similarPressed = false;
    // The data set is not owned; it is only forgotten.
    dataSet = nullptr;
    shown = false;
    expectedBytes = 0;
    receivedBytes = 0;
}

void ExpressionThumbnailRenderer::SetDataSet(GeneExpression* newDataSet)
{
    // Clearing first keeps the previous data set's transfer, lists and pressed buttons from
    // carrying over.
    Clear();
    if (!newDataSet)
        return;
    dataSet = newDataSet;
    // shown is set before every early return, so even an unavailable data set keeps its cell with
    // caption and message.
    shown = true;
    UpdateCaption();
    // Neither an unavailable data set nor an already loaded one starts a read; the message text is
    // set, but DrawLabels shows it only while the data set is not loaded.
    if (!dataSet->available || dataSet->loaded) {
        ShowNotAvailable();
        return;
    }
    // A cache hit loads synchronously and opens no request; a data set without a key goes straight
    // to the transfer.
    if (const std::optional<ThumbnailCacheKey> key = ThumbnailCacheKeyOf(*dataSet)) {
        MemoryStream cached(0);
        if (GalleryThumbnailExpressionCache().Get(key->key, key->tag, cached)) {
            LoadThumbnail(cached);
            return;
        }
    }
    try {
        const std::string url = BuildUrl(true);
        if (url.empty()) {
            // Without a grid service there is nothing to ask.
            MarkUnavailable();
            return;
        }
        request = NetFile::Open(url, this, true);
        if (!request)
            throw std::runtime_error("Could not connect to gene server.");
    } catch (...) {
        // The gallery reports the error; the cell stays in its row as a data
        // set without a thumbnail.
        MarkUnavailable();
        // Rethrown after marking, so the caller learns of the failure while the cell already shows
        // the message; BuildUrl's error on a zero id takes the same path.
        throw;
    }
}

std::string ExpressionThumbnailRenderer::BuildUrl(bool thumbnail)
{
    AtlasSpace* space = dataSet ? dataSet->GetSpace(0) : nullptr;
    if (!space || !space->GetAtlas())
        return {};
    const std::string& pattern = space->GetAtlas()->GetGridUrl(dataSet->project.c_str());
    if (pattern.empty())
        return {};
    // A zero id throws only once a pattern exists; with no pattern the empty result already means
    // there is no service.
    if (dataSet->id == 0)
        throw std::runtime_error("Not enough information to retrieve the gene thumbnail.");
    boost::format url(pattern, std::locale::classic());
    // Argument-count errors are masked, so a pattern with fewer or more than two placeholders
    // still formats; other format errors still throw.
    url.exceptions(boost::io::all_error_bits ^ (boost::io::too_many_args_bit | boost::io::too_few_args_bit));
    // The id fills the first placeholder and "thumbnail" or "visualize" the second; the classic
    // locale keeps digit grouping out of the id.
    return (url % dataSet->id % (thumbnail ? "thumbnail" : "visualize")).str();
}

void ExpressionThumbnailRenderer::LoadThumbnail(IOStream& stream)
{
    // loaded blocks a second read; without an owner there is no atlas to read against, so nothing
    // happens and loaded stays false.
    if (loaded || !dataSet || !owner)
        return;
    try {
        dataSet->Load(stream, true, owner->GetModel()->GetAtlas());
        loaded = true;
        // Only a successful read offers the Download button.
        downloadOffered = true;
        UpdateCaption();
        owner->GetDisplay()->Redraw();
    } catch (const std::exception&) {
        // A std::exception leaves loaded false; exceptions of other types propagate.
        dataSet->available = false;
        ShowNotAvailable();
    }
}

void ExpressionThumbnailRenderer::HeadersReceived(const std::string&, int contentLength)
{
    // A new response restarts the count; the progress bar needs both counts nonzero, so a response
    // reporting length 0 shows no bar.
    expectedBytes = contentLength;
    receivedBytes = 0;
}

void ExpressionThumbnailRenderer::DataReceived(const unsigned char*, int length)
{
    // Each chunk asks for a redraw so the progress bar advances.
    receivedBytes += length;
    if (owner)
        owner->GetDisplay()->Redraw();
}

void ExpressionThumbnailRenderer::DownloadComplete(const unsigned char* data, int length)
{
    // Dropping the finished transfer first also lets ShowsDownloadButton return true after the
    // load.
    request = nullptr;
    expectedBytes = 0;
    receivedBytes = 0;
    // A cell emptied in the meantime ignores the bytes.
    if (!shown || !dataSet)
        return;
    // Null data or a negative length reads as an empty stream.
    MemoryStreamRef stream(data, data ? std::max(length, 0) : 0);
    LoadThumbnail(stream);
    // Bytes that did not read stay out of the cache, so that the next showing
    // of the data set asks the service again instead of failing from memory.
    if (!loaded)
        return;
    const std::optional<ThumbnailCacheKey> key = ThumbnailCacheKeyOf(*dataSet);
    if (!key)
        return;
    MemoryGeneExpressionCache& cache = GalleryThumbnailExpressionCache();
    cache.Put(key->key, key->tag, data, length);
    // Trimming runs only on the puts for which CountGalleryThumbnailPut returns true, not after
    // every put.
    if (CountGalleryThumbnailPut())
        cache.Trim();
}

void ExpressionThumbnailRenderer::DownloadFailed(const std::string&)
{
    request = nullptr;
    // The data set is marked, so showing it again goes straight to the message instead of asking
    // the service again.
    MarkUnavailable();
    if (owner)
        owner->GetDisplay()->Redraw();
}

void ExpressionThumbnailRenderer::ShowNotAvailable()
{
    // Before SetOwner there is no message box, and the text is simply not set.
    if (messageBox)
        messageBox->SetText(kNotAvailable);
}

void ExpressionThumbnailRenderer::MarkUnavailable()
{
    // Unlike ShowNotAvailable, this marks the data set, so later SetDataSet calls skip both cache
    // and transfer.
    if (dataSet)
        dataSet->available = false;
    ShowNotAvailable();
}

void ExpressionThumbnailRenderer::UpdateCaption()
{
    if (!dataSet || !captionBox)
        return;
    // The captionBox check implies an owner, which LabelPlaces needs, since only SetOwner creates
    // the box.
    FitCaption(LabelPlaces().captionLines);
}

void ExpressionThumbnailRenderer::FitCaption(int lines)
{
    // Remembered so that DrawLabels refits only when the layout's line count changes.
    captionLines = lines;
    const std::string caption =
        FormatThumbnailCaption(dataSet->title, dataSet->imageSeries.planeOfSection, dataSet->score, dataSet->symbol);
    const int room = lines * captionBox->GetLineHeight();
    // FitThumbnailCaption tries texts through the callback, which sets each on the box and
    // measures it; with 2 lines of 15 pixels the room is 30 pixels. The chosen text is set last,
    // so the box ends holding it.
    captionBox->SetText(FitThumbnailCaption(caption, [&](const std::string& text) {
        captionBox->SetText(text);
        return captionBox->GetTextHeight() <= room;
    }));
}

ThumbnailLabelPlaces ExpressionThumbnailRenderer::LabelPlaces()
{
    // The text column starts kColumnGap pixels right of the picture area, the same offset Draw
    // passes to DrawLabels.
    return LabelPlaces(owner->GetImageWidth() + kColumnGap, owner->GetCellHeight());
}

ThumbnailLabelPlaces ExpressionThumbnailRenderer::LabelPlaces(int xo, int h)
{
    ThumbnailLabelSizes sizes;
    sizes.cellWidth = owner->GetCellWidth();
    sizes.cellHeight = h;
    sizes.columnOffset = xo;
    sizes.captionLineHeight = captionBox->GetLineHeight();
    sizes.captionBoxLines = kCaptionBoxLines;
    sizes.downloadWidth = downloadButton->GetWidth();
    sizes.downloadHeight = downloadButton->GetHeight();
    // Places are computed relative to the cell's bottom-left corner (x, y).
    return PlaceThumbnailLabels(x, y, sizes);
}

bool ExpressionThumbnailRenderer::ShowsGeneButton()
{
    PagedGeneList* list = owner->GetGeneList();
    // Needs an owner; both callers have already proved one.
    return dataSet && list && list->IsCorrelationList();
}

bool ExpressionThumbnailRenderer::ShowsSimilarButton()
{
    return dataSet && IsCorrelationSearchAvailable(dataSet);
}

bool ExpressionThumbnailRenderer::ShowsDownloadButton()
{
    // Download is offered after a successful load and hidden while a transfer is live.
    return downloadOffered && !request;
}

bool ExpressionThumbnailRenderer::IsOver(Button button, int px, int py)
{
    const ThumbnailLabelPlaces places = LabelPlaces();
    // A hidden row, or a download place the layout cannot fit, never hits, matching what
    // DrawLabels draws.
    if (!places.showsRow || (button == Button::Download && !places.showsDownload))
        return false;
    switch (button) {
    case Button::Gene:
        return geneButton->HitTestAt(px, py, places.GeneButtonX(), places.SearchButtonY());
    case Button::Similar:
        return similarButton->HitTestAt(px, py, places.SimilarButtonX(), places.SearchButtonY());
    case Button::Download:
        return downloadButton->HitTestAt(px, py, places.DownloadX(), places.row);
    case Button::None:
        break;
    }
    return false;
}

bool* ExpressionThumbnailRenderer::PressedFlag(Button button)
{
    // Button::None maps to null; both callers pass only an armed button.
    switch (button) {
    case Button::Gene:
        return &genePressed;
    case Button::Similar:
        return &similarPressed;
    case Button::Download:
        return &downloadPressed;
    case Button::None:
        break;
    }
    return nullptr;
}

bool ExpressionThumbnailRenderer::MouseDown(int, int px, int py, int, int)
{
    if (!shown || !captionBox)
        return false;
    Button hit = Button::None;
    // Buttons are tested gene, then similar, then download; the first hit wins.
    if (ShowsGeneButton() && IsOver(Button::Gene, px, py))
        hit = Button::Gene;
    else if (ShowsSimilarButton() && IsOver(Button::Similar, px, py))
        hit = Button::Similar;
    else if (ShowsDownloadButton() && dataSet &&
             (dataSet->id != 0 || dataSet->geneId != 0 || !dataSet->storageDirectory.empty()) &&
             IsOver(Button::Download, px, py))
        hit = Button::Download;
    if (hit == Button::None)
        return false;
    // hit is not None here, so PressedFlag returns a valid flag.
    pressedButton = hit;
    *PressedFlag(hit) = true;
    owner->GetDisplay()->Redraw();
    return true;
}

bool ExpressionThumbnailRenderer::MouseMove(int px, int py, int, int)
{
    // With nothing pressed the move is still reported as handled.
    if (pressedButton == Button::None || !captionBox)
        return true;
    bool* flag = PressedFlag(pressedButton);
    const bool over = IsOver(pressedButton, px, py);
    // Only a change in whether the pointer lies on the pressed button redraws, so the button looks
    // pressed only while the pointer is over it.
    if (*flag != over) {
        *flag = over;
        owner->GetDisplay()->Redraw();
    }
    return true;
}

bool ExpressionThumbnailRenderer::MouseUp(int, int px, int py, int modifiers, int)
{
    if (shown && captionBox && pressedButton != Button::None) {
        // The release decides, whether or not a move reported the pointer
        // leaving the button.
        if (IsOver(pressedButton, px, py))
            Act(pressedButton, (modifiers & ModifierShift) != 0);
        owner->GetDisplay()->Redraw();
    }
    // All press state clears on every release, acted on or not.
    pressedButton = Button::None;
    downloadPressed = false;
    genePressed = false;
    similarPressed = false;
    return true;
}

void ExpressionThumbnailRenderer::Act(Button button, bool shifted)
{
    switch (button) {
    case Button::Download:
        // Rechecked at the release: a transfer started since the press hides the button, and the
        // press then does nothing.
        if (ShowsDownloadButton() && dataSet) {
            std::string url;
            try {
                url = BuildUrl(false);
            } catch (const std::exception&) {
                // A data set known only by its second id came from the cache;
                // the service cannot be asked for its full data.
                return;
            }
            owner->QueueDownload(dataSet->name, url);
        }
        break;
    case Button::Gene:
        if (dataSet && controller)
            controller->SearchGene(dataSet->name.c_str(), dataSet->project.c_str(), dataSet->name.c_str(), true);
        break;
    case Button::Similar:
        // Shift grows the similar genes into a graph around this gene, which
        // the graph names by its symbol.
        if (ShowsSimilarButton() && controller && shifted)
            controller->FindSimilarAsGraph(dataSet->symbol.c_str(), dataSet->project.c_str(), dataSet->id);
        else if (ShowsSimilarButton() && controller)
            controller->FindSimilar(dataSet->name.c_str(), dataSet->project.c_str(), dataSet->id);
        break;
    case Button::None:
        break;
    }
}

void ExpressionThumbnailRenderer::BuildDisplayLists()
{
    // Built once per data set: existing lists, or a missing owner or data set, return at once;
    // Clear resets the lists for the next data set.
    if (!dataSet || !owner || lists)
        return;
    BrainOntology* ontology = owner->GetModel()->GetAtlas()->GetOntology();
    const int count = ontology->GetStructureCount();
    if (count <= 0)
        return;
    // One list per ontology structure, so list i pairs with group i by index.
    if (!lists.Generate(count))
        return;
    std::vector<ExpressorGroup>* groups = dataSet->GetExpressorGroups(nullptr);
    if (!groups)
        return;
    // The lists are counted by structures: a group past them gets none.
    const std::size_t compiled = std::min(groups->size(), static_cast<std::size_t>(lists.Count()));
    for (std::size_t i = 0; i < compiled; ++i) {
        const ExpressorGroup& group = (*groups)[i];
        // Skipped groups leave their list uncompiled; DrawCloud skips the same groups before
        // calling.
        if (group.expressors.empty() || !group.structure)
            continue;
        // Colours are dimmed to 80% of the structure's own; a red of 255 becomes 0.8.
        const float red = group.structure->red / 255.0f * 0.8f;
        const float green = group.structure->green / 255.0f * 0.8f;
        const float blue = group.structure->blue / 255.0f * 0.8f;
        glNewList(lists.Get(static_cast<GLsizei>(i)), GL_COMPILE);
        {
            // The scope ends glBegin before glEndList closes the list.
            GLBeginEndScope points(GL_POINTS);
            for (const Expressor* expressor : group.expressors) {
                // Negative densities are left out; alpha is density × 0.25, capped at 1, so
                // density 2 draws at 0.5 and 4 or more draws opaque.
                if (expressor->density < 0)
                    continue;
                glColor4f(red, green, blue, std::min(expressor->density * 0.25f, 1.0f));
                glVertex3f(expressor->x, expressor->y, expressor->z);
            }
        }
        glEndList();
    }
}

void ExpressionThumbnailRenderer::Draw()
{
    if (!shown || !dataSet || !owner || !captionBox)
        return;
    // Enable, blend and current-colour state are saved so the changes below do not reach the rest
    // of the gallery.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_LIGHTING);
    // The cloud needs loaded data; the labels are drawn in every case.
    if (dataSet->loaded)
        DrawCloud();
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_DEPTH_TEST);
    // Labels blend with a source factor of one, as for premultiplied alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawLabels(owner->GetImageWidth() + kColumnGap, owner->GetCellHeight());
    glPopAttrib();
}

void ExpressionThumbnailRenderer::DrawCloud()
{
    // Lists are built lazily at the first draw, when the display's context is current.
    BuildDisplayLists();
    AtlasSpace* space = dataSet->GetSpace(0);
    std::vector<ExpressorGroup>* groups = dataSet->GetExpressorGroups(nullptr);
    if (!space || !groups || !lists)
        return;
    const unsigned* dims = space->GetDimensions();
    const ThumbnailCloudPlacement placement = PlaceThumbnailCloud(
        x, y, owner->GetImageWidth(), owner->GetImageHeight(), owner->GetCellHeight(), dims);
    const float halfX = dims[0] / 2.0f;
    const float halfY = dims[1] / 2.0f;
    const float halfZ = dims[2] / 2.0f;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // Read bottom to top for vertices: the volume's centre moves to the origin, turns about the
    // vertical by the owner's angle, moves back, is scaled with y and z flipped into window
    // coordinates, then placed at the placement origin.
    glTranslatef(static_cast<float>(placement.originX), static_cast<float>(placement.originY), 0.0f);
    glScalef(placement.scale, -placement.scale, -placement.scale);
    glTranslatef(halfX, halfY, halfZ);
    glRotatef(owner->GetAngle(), 0.0f, 1.0f, 0.0f);
    glTranslatef(-halfX, -halfY, -halfZ);
    // The filter is read at each draw, so a change to it needs no rebuild of the lists.
    const StructureMask filter = owner->GetModel()->GetExpressionFilter();
    // The same bound as in BuildDisplayLists, so only lists that exist are called.
    const std::size_t called = std::min(groups->size(), static_cast<std::size_t>(lists.Count()));
    for (std::size_t i = 0; i < called; ++i) {
        const ExpressorGroup& group = (*groups)[i];
        if (group.expressors.empty() || !group.structure || !group.structure->selfMask.Intersects(filter))
            continue;
        glCallList(lists.Get(static_cast<GLsizei>(i)));
    }
    glPopMatrix();
}

void ExpressionThumbnailRenderer::DrawLabels(int xo, int h)
{
    if (!owner || !captionBox)
        return;
    const int imageWidth = owner->GetImageWidth();
    const int column = x + xo;
    if (dataSet && !dataSet->loaded) {
        if (!dataSet->available) {
            // Centred in the picture area, but never left of the cell or
            // above it.
            const int messageX = x + std::max(imageWidth / 2 - messageBox->GetTextWidth() / 2, 0);
            // With h 100 and a box 20 high, min(50, 80) = 50.
            const int messageY = y + std::min(h / 2, h - messageBox->GetHeight());
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            messageBox->Draw(messageX, messageY);
        } else if (expectedBytes != 0 && receivedBytes != 0) {
            // Full, the bar reaches the cell's right edge.
            const int length =
                ThumbnailProgressLength(owner->GetCellWidth() - xo - 40, receivedBytes, expectedBytes);
            // With cell width 300 and xo 124 the bar may grow to 300 − 124 − 40 = 136 pixels,
            // starting 40 pixels into the text column.
            glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
            // The 0.375 offsets follow the common OpenGL practice of placing rectangle edges
            // inside pixels for exact coverage.
            glRectf(column + 40 + 0.375f, y + 15 + 0.375f, column + 40 + length + 0.375f, y + 19 + 0.375f);
        }
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    const ThumbnailLabelPlaces places = LabelPlaces(xo, h);
    // A resized gallery can leave the caption more or fewer lines.
    if (dataSet && places.captionLines != captionLines)
        FitCaption(places.captionLines);
    captionBox->Draw(places.column, places.captionY);
    // Without room for a button row, only the caption is drawn.
    if (!places.showsRow)
        return;
    if (ShowsGeneButton())
        geneButton->DrawAt(genePressed, places.GeneButtonX(), places.SearchButtonY());
    if (ShowsSimilarButton())
        similarButton->DrawAt(similarPressed, places.SimilarButtonX(), places.SearchButtonY());
    // Drawn under the same conditions under which IsOver lets a press hit it.
    if (ShowsDownloadButton() && places.showsDownload)
        downloadButton->DrawAt(downloadPressed, places.DownloadX(), places.row);
}
