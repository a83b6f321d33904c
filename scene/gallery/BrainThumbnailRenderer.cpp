/*
 * Drives one page of ten gallery cells. The constructor makes the cells, text boxes and icon
 * buttons and registers with the gene list and the model, whose events then fill, clear and page
 * the cells. Resize lays the cells out in two columns of five, and Render draws the paging bar,
 * the loaded cells, the status band and the tab strip in that order. The display timer turns the
 * angle that GetAngle hands to the cells. A mouse press goes to the tab strip, a paging button, a
 * cancel button or a cell, and the gallery remembers that target so moves and the release reach
 * it. Download requests wait in a first-in, first-out queue; one fetch runs at a time, and a
 * completion, a failure or a single cancel starts the next.
 */
#include "scene/gallery/BrainThumbnailRenderer.h"

#include "atlas/Atlas.h"
#include "core/MemoryStream.h"
#include "core/UserMessages.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "data/GeneFetcher.h"
#include "data/PagedGeneList.h"
#include "gl/GLBeginEndScope.h"
#include "gl/GLDisplay.h"
#include "gl/GLTextBox.h"
#include "gl/KeyListener.h"
#include "scene/controls/IconTextures.h"
#include "scene/controls/TabControlRenderer.h"
#include "scene/gallery/ExpressionThumbnailRenderer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace {

// This is the timer period; each tick turns the cells by one degree, so a full turn takes 360 × 50
// ms = 18 s.
constexpr int RotationIntervalMilliseconds = 50;
// This is the height of the download status band at the bottom and of the top row the list status
// text is centred in.
constexpr int BandHeight = 26;
// Mouse rows s to s + 23 belong to the paging bar, with y downwards and s the tab strip height.
constexpr int PagingBarHeight = 24;
// Paging buttons start at x = 5 and repeat every 18 pixels, so x = 40 falls on button (40 - 5) /
// 18 = 1.
constexpr int PagingButtonPitch = 18;
// Slot 4 gets no icon, is never enabled and ignores presses; its slot lies between the fourth
// arrow and the pause button.
constexpr int PlaceholderButton = 4;
constexpr int PauseButton = 5;
// Cells fill column by column: index i sits in column i / 5 and row i % 5, so cell 7 is column 1,
// row 2.
constexpr int RowCount = 5;
constexpr int ColumnCount = 2;

// The state the paging bar and the status band draw in; restored also when a
// drawing step throws.
class FlatOverlayScope
{
public:
    FlatOverlayScope()
    {
        // Saving the enable, blend and current-colour state lets the destructor undo every change
        // below, as well as any colour the drawing sets.
        glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_LINE_SMOOTH);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        // The source colour is added unscaled, which is the blend form for premultiplied-alpha
        // colours.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    ~FlatOverlayScope() { glPopAttrib(); }
    FlatOverlayScope(const FlatOverlayScope&) = delete;
    FlatOverlayScope& operator=(const FlatOverlayScope&) = delete;
};

// The paging button under x, or -1 left of the first.
int PagingButtonAt(int x)
{
    // Because of the 5-pixel margin, x from 0 to 4 gives -1. Indices past the last button are not
    // clipped here, so callers compare the result with the button count or with a known index.
    return x < 5 ? -1 : (x - 5) / PagingButtonPitch;
}

}

BrainThumbnailRenderer::BrainThumbnailRenderer(GLDisplay* display, PagedGeneList* list, BrainExpressionModel* model,
                                               TabControlRenderer* tabs, SearchController* controller,
                                               std::unique_ptr<GeneFetcher> fetcher)
    : geneList(list), model(model), display(display),
      fetcher(fetcher ? std::move(fetcher) : std::make_unique<GeneFetcher>()), tabs(tabs)
{
    // Each cell gets this gallery as its owner, whose overridden getters expose the display,
    // model, gene list, sizes and angle.
    cells.reserve(CellCount);
    for (int i = 0; i < CellCount; ++i) {
        cells.push_back(std::make_unique<ExpressionThumbnailRenderer>());
        cells.back()->SetOwner(this);
        cells.back()->SetSearchController(controller);
    }

    listStatusBox = display->CreateTextBox(500, 1, false, 0);
    downloadStatusBox = display->CreateTextBox(250, 1, false, 0);
    // The cancel buttons' label row is centred in the status band and then lowered 3 pixels; for
    // example, a 14-pixel line gives (26 - 14) / 2 - 3 = 3.
    const int labelY = (BandHeight - downloadStatusBox->GetLineHeight()) / 2 - 3;
    cancelButton = GLTextureButton(display, "Cancel", 480, labelY);
    // Cancel All starts 10 pixels to the right of the Cancel button's right edge, at 480 + width +
    // 10.
    cancelAllButton = GLTextureButton(display, "Cancel All", cancelButton.GetWidth() + 490, labelY);

    LoadFirstPageIconTexture(pagingButtons[0].GetImage());
    LoadPreviousPageIconTexture(pagingButtons[1].GetImage());
    LoadNextPageIconTexture(pagingButtons[2].GetImage());
    LoadLastPageIconTexture(pagingButtons[3].GetImage());
    LoadPauseIconTexture(pagingButtons[PauseButton].GetImage());
    // Every paging button starts disabled; UpdateButtons enables them only once a result list is
    // complete.
    for (auto& button : pagingButtons)
        button.SetEnabled(false);

    // The destructor removes both registrations, so neither source calls a gallery that is gone.
    geneList->AddListener(this);
    model->AddListener(this);
}

BrainThumbnailRenderer::~BrainThumbnailRenderer()
{
    // The display outlives its tabs: a running timer must not call a gallery
    // that is gone.
    SetAnimating(false);
    geneList->RemoveListener(this);
    model->RemoveListener(this);
    fetcher.reset();
    downloadQueue.clear();
    cells.clear();
}

int BrainThumbnailRenderer::StripOffset() const
{
    // tabs may be null, and the strip counts only while it shows several tabs, which is the same
    // test Render uses before drawing it.
    return tabs && tabs->HasSeveralTabs() ? tabs->GetHeight() : 0;
}

void BrainThumbnailRenderer::Initialize()
{
    // This sets up two white lights once per context. PositionLights places them each frame right
    // after the modelview is reset, so their directions stay fixed to the view.
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
    const float white[4] = {1, 1, 1, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    for (GLenum light : {GL_LIGHT0, GL_LIGHT1}) {
        glLightfv(light, GL_DIFFUSE, white);
        glLightfv(light, GL_SPECULAR, white);
    }
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_NORMALIZE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glShadeModel(GL_SMOOTH);
}

void BrainThumbnailRenderer::Resize(int w, int h)
{
    width = w;
    height = h;
    const int stripHeight = tabs ? tabs->GetHeight() : 0;
    // Each image gets half the width less 150 pixels and a fifth of the height below the strip
    // less 5; for example, an 800×600 view with a 20-pixel strip gives 250×111.
    imageWidth = w / 2 - 150;
    imageHeight = (h - stripHeight) / 5 - 5;
    if (const Atlas* atlas = model->GetAtlas()) {
        const int* size = atlas->GetMaxDimensions();
        // The image need not be wider than the atlas's diagonal in the x–z plane, which is the
        // widest the volume gets while it turns about the y axis; for example, sizes of 300 and
        // 400 cap the width at 500.
        const double across = std::sqrt(double(size[0]) * size[0] + double(size[2]) * size[2]);
        imageWidth = std::min(imageWidth, static_cast<int>(across));
        imageHeight = std::min(imageHeight, size[1]);
    }
    cellWidth = imageWidth + 170;
    // A cell is at least 85 pixels high, whatever the image height.
    cellHeight = std::max(imageHeight + 5, 85);

    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // This gives one unit per pixel with the origin at the bottom left and a depth range of ±w.
    glOrtho(0, w, 0, h, -w, w);
    glMatrixMode(GL_MODELVIEW);

    // This is the bottom edge of the top row of cells, placed below the tab strip and a band-high
    // strip left for the paging bar.
    const int top = h - cellHeight - StripOffset() - BandHeight;
    for (int i = 0; i < CellCount; ++i) {
        const int column = i / RowCount;
        const int row = i % RowCount;
        // Cells go down their column first, and columns are cellWidth apart starting from x = 5.
        cells[i]->SetPosition(5 + column * cellWidth, top - row * cellHeight);
    }
}

void BrainThumbnailRenderer::SetActive(bool nowActive)
{
    active = nowActive;
    // Going behind always releases the timer. Coming to the front resumes rotation only if cells
    // are shown and the user has not paused it.
    if (!active)
        SetAnimating(false);
    else if (shownCount > 0 && !pausedByUser)
        SetAnimating(true);
}

void BrainThumbnailRenderer::Render()
{
    // The cells draw after the paging bar and before the status band and the tab strip, so those
    // two overlays are drawn over anything a cell puts beneath them.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    PositionLights();
    DrawButtons();
    DrawThumbnails();
    DrawStatusBar();
    if (tabs && tabs->HasSeveralTabs())
        tabs->Draw(width);
}

void BrainThumbnailRenderer::PositionLights()
{
    const float fromFront[4] = {1, 1, -1, 0};
    const float fromBack[4] = {-1, -1, 1, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, fromFront);
    glLightfv(GL_LIGHT1, GL_POSITION, fromBack);
}

void BrainThumbnailRenderer::DrawButtons()
{
    FlatOverlayScope scope;
    const int s = StripOffset();
    // A button looks pressed only while the pointer stays over it, because MouseMove clears
    // pressed when the pointer leaves.
    for (int i = 0; i < PagingButtonCount; ++i)
        pagingButtons[i].DrawAt(pressed && i == pressedPagingIndex, 5 + PagingButtonPitch * i, height - s - 19);
    const int lineHeight = listStatusBox->GetLineHeight();
    // The list status text starts right of the six buttons (5 + 6 × 18 = 113 < 136) and is centred
    // in a band-high row from the top, rounded to the nearest pixel.
    listStatusBox->Draw(136, height - 24 + static_cast<int>((BandHeight - lineHeight) / 2.0 + 0.5) - s);
    // The 0.375 shifts follow the usual OpenGL rule for rasterising one-pixel lines exactly on a
    // pixel row.
    const float lineY = static_cast<float>(height - s - 23) + 0.375f;
    glColor3f(0.5f, 0.5f, 0.5f);
    GLBeginEndScope lines(GL_LINES);
    glVertex2f(5.375f, lineY);
    glVertex2f(static_cast<float>(width - 5) + 0.375f, lineY);
}

void BrainThumbnailRenderer::DrawThumbnails()
{
    for (const auto& cell : cells) {
        // Drawing stops at the first cell that is not loaded, so a cell that is still waiting also
        // keeps every later cell undrawn.
        if (!cell->IsLoaded())
            break;
        cell->Draw();
    }
}

void BrainThumbnailRenderer::DrawStatusBar()
{
    FlatOverlayScope scope;
    downloadStatusBox->Draw(5, (BandHeight - downloadStatusBox->GetLineHeight()) / 2);
    // The cancel buttons and the progress bar show only while a fetch runs; the status text always
    // draws and is empty when idle.
    if (!fetcher->IsFetching())
        return;
    cancelButton.DrawPressed(pressed && pressedLabelButton == &cancelButton);
    cancelAllButton.DrawPressed(pressed && pressedLabelButton == &cancelAllButton);
    const int left = downloadStatusBox->GetWidth() + 10;
    // Progress fills a 200-pixel bar; for example, progress 0.4 fills 80 pixels.
    const int filled = static_cast<int>(200 * fetcher->GetProgress());
    glPushMatrix();
    glTranslatef(0.375f, 0.375f, 0);
    glColor3f(1, 1, 1);
    {
        GLBeginEndScope frame(GL_LINE_LOOP);
        glVertex2i(left, 9);
        glVertex2i(left + 200, 9);
        glVertex2i(left + 200, 16);
        glVertex2i(left, 16);
    }
    glRecti(left, 9, left + filled, 16);
    glPopMatrix();
}

void BrainThumbnailRenderer::SetAnimating(bool on)
{
    // The display's one timer belongs to the renderer in front: a gallery
    // behind another tab would take it from the 3-D view.
    if (on == animating || (on && !active))
        return;
    animating = on;
    if (on)
        display->StartTimer(RotationIntervalMilliseconds, this);
    else
        display->StopTimer();
}

void BrainThumbnailRenderer::TimerTick()
{
    if (!animating)
        return;
    // The angle steps down one degree per tick and wraps to 359 below 0; starting from 0.5 it runs
    // 0.5, 359, 358 and so on.
    angle -= 1;
    if (angle < 0)
        angle = 359;
    display->Redraw();
}

void BrainThumbnailRenderer::ToggleRotation()
{
    SetAnimating(!animating);
    // Only a stop marks the user's pause.
    if (!animating)
        pausedByUser = true;
}

void BrainThumbnailRenderer::AddThumbnail(GeneExpression* dataSet)
{
    // Once all ten cells hold data sets, further entries are dropped.
    if (shownCount >= CellCount)
        return;
    ExpressionThumbnailRenderer* cell = cells[shownCount].get();
    // Runs inside the list's notification from a network callback: a data set
    // whose thumbnail cannot be asked for still takes its cell, so that the
    // rows after it keep their places.
    try {
        cell->SetDataSet(dataSet);
    } catch (const std::exception& error) {
        cell->DownloadFailed(error.what());
    }
    ++shownCount;
    display->Redraw();
    // Rotation starts with a shown cell unless the user paused it, and SetAnimating ignores the
    // call while the gallery is behind another tab.
    if (!pausedByUser)
        SetAnimating(true);
}

void BrainThumbnailRenderer::OnModelChanged(int event, BrainExpressionModel*, int)
{
    // Other model events leave the gallery unchanged; a filter change needs only a redraw.
    if (event == kEventExpressionFilterChanged)
        display->Redraw();
}

void BrainThumbnailRenderer::UpdateStatusText()
{
    std::string text;
    geneList->GetStatusText(&text);
    listStatusBox->SetText(text);
    display->Redraw();
}

void BrainThumbnailRenderer::UpdateButtons()
{
    for (auto& button : pagingButtons)
        button.SetEnabled(false);
    // Until the result list is complete, every button stays disabled, pause included.
    if (!resultsComplete)
        return;
    for (int i = 0; i < PagingButtonCount; ++i)
        pagingButtons[i].SetEnabled(i != PlaceholderButton);
    const int page = geneList->GetPage();
    // On page 0 the first and previous buttons go off, and on the last page the next and last
    // buttons go off. A single page therefore disables all four arrows and leaves only pause.
    if (page == 0) {
        pagingButtons[0].SetEnabled(false);
        pagingButtons[1].SetEnabled(false);
    }
    if (page == geneList->GetPageCount() - 1) {
        pagingButtons[2].SetEnabled(false);
        pagingButtons[3].SetEnabled(false);
    }
}

void BrainThumbnailRenderer::ClearCells(bool keepStatusText)
{
    for (const auto& cell : cells)
        cell->Clear();
    // Resetting shownCount sends the next entry to cell 0. Rotation stops here and AddThumbnail
    // restarts it.
    shownCount = 0;
    if (keepStatusText)
        UpdateStatusText();
    else
        listStatusBox->SetText("");
    downloadStatusBox->SetText("");
    display->Redraw();
    SetAnimating(false);
}

void BrainThumbnailRenderer::OnGeneListChanged(int event, PagedGeneList*, int param)
{
    switch (event) {
    case kListEventEntrySet:
        // An entry with no data set adds no cell, so the next entry takes that place.
        if (GeneExpression* dataSet = geneList->GetGene(param))
            AddThumbnail(dataSet);
        break;
    case kListEventCleared:
        ClearCells(false);
        break;
    case kListEventSearchStarted:
        // The buttons are disabled before the cells clear, and the status line keeps the search's
        // text.
        resultsComplete = false;
        UpdateButtons();
        ClearCells(true);
        break;
    case kListEventResultsComplete:
        resultsComplete = true;
        UpdateButtons();
        UpdateStatusText();
        break;
    case kListEventPageChanged:
        // The page that is left frees its point tables at once.
        for (const auto& cell : cells) {
            // Each data set is taken before Clear so that it can be unloaded after its cell lets
            // go of it.
            GeneExpression* dataSet = cell->GetDataSet();
            cell->Clear();
            if (dataSet)
                dataSet->Unload();
        }
        // Unlike ClearCells, a page change keeps the timer running, so rotation carries on as the
        // new page's entries arrive.
        UpdateButtons();
        shownCount = 0;
        downloadStatusBox->SetText("");
        UpdateStatusText();
        break;
    case kListEventStatusChanged:
    case kListEventQueryComplete:
    case kListEventQueryFailed:
        UpdateStatusText();
        break;
    default:
        break;
    }
}

bool BrainThumbnailRenderer::MouseDown(int button, int x, int y, int modifiers, int time)
{
    // Only the left button is handled. y runs downwards, and gy is the same row in the upward
    // coordinates used for drawing.
    if (button != MouseButtonLeft)
        return false;
    const int s = StripOffset();
    const int gy = height - 1 - y;
    // A press on the tab strip is always consumed, even if no tab takes it; a taken press makes
    // the strip the target of the moves and the release.
    if (s > 0 && y < s) {
        if (tabs->MouseDown(button, x, y, modifiers, time)) {
            mouseTarget = tabs;
            display->Redraw();
        }
        return true;
    }
    if (y >= s && y < s + PagingBarHeight) {
        const int index = PagingButtonAt(x);
        if (index >= 0 && index < PagingButtonCount && index != PlaceholderButton &&
            pagingButtons[index].IsEnabled()) {
            // The press is only recorded here; MouseUp acts only if the release lands on the same
            // button.
            pressedPagingIndex = index;
            pressed = true;
            display->Redraw();
        }
        return false;
    }
    // The cancel buttons are hit-tested only inside the bottom band and only while a fetch runs,
    // which is when they are drawn.
    if (gy < BandHeight + 1 && fetcher->IsFetching()) {
        GLTextureButton* hit = cancelButton.HitTest(x, gy)      ? &cancelButton
                               : cancelAllButton.HitTest(x, gy) ? &cancelAllButton
                                                                : nullptr;
        if (hit) {
            pressedLabelButton = hit;
            pressed = true;
            display->Redraw();
            return true;
        }
    }
    // Before the first Resize there is no layout to hit-test.
    if (cellWidth <= 0 || cellHeight <= 0)
        return false;
    // This maps a point back to a cell. For example, with cellWidth 420, cellHeight 116 and no
    // strip, a press at (500, 300) gives column 500 / 425 = 1, row (300 - 26) / 116 = 2 and index
    // 1 × 5 + 2 = 7.
    const int column = x / (cellWidth + 5);
    const int row = (y - s - BandHeight) / cellHeight;
    const int index = column * RowCount + row;
    // Presses past the grid or on cells at or beyond shownCount are ignored.
    if (column >= ColumnCount || row < 0 || row >= RowCount || index >= shownCount)
        return false;
    ExpressionThumbnailRenderer* cell = cells[index].get();
    // A cell that declines the press gets no moves or release.
    if (!cell->MouseDown(MouseButtonLeft, x, gy, modifiers, time))
        return false;
    mouseTarget = cell;
    display->Redraw();
    return true;
}

bool BrainThumbnailRenderer::MouseMove(int x, int y, int modifiers, int time)
{
    const int gy = height - 1 - y;
    if (mouseTarget) {
        // Cells get the upward gy, while the tab strip takes the downward y as given; only the
        // strip's moves trigger a redraw here.
        if (mouseTarget != tabs)
            return mouseTarget->MouseMove(x, gy, modifiers, time);
        const bool result = mouseTarget->MouseMove(x, y, modifiers, time);
        display->Redraw();
        return result;
    }
    if (pressedLabelButton) {
        // While a cancel button is held, pressed tracks whether the pointer is still over it, so
        // the button lets go when dragged off and presses again when dragged back.
        pressed = pressedLabelButton->HitTest(x, gy);
        display->Redraw();
        return true;
    }
    if (pressedPagingIndex >= 0) {
        pressed = OnPagingButton(x, y, pressedPagingIndex);
        display->Redraw();
        return true;
    }
    return false;
}

bool BrainThumbnailRenderer::OnPagingButton(int x, int y, int index) const
{
    const int s = StripOffset();
    return y >= s && y < s + PagingBarHeight && PagingButtonAt(x) == index;
}

bool BrainThumbnailRenderer::MouseUp(int button, int x, int y, int modifiers, int time)
{
    const int gy = height - 1 - y;
    if (mouseTarget) {
        // The grab ends with this release whatever the target does with it, and the target gets y
        // in the same direction as in MouseMove.
        MouseListener* target = mouseTarget;
        mouseTarget = nullptr;
        target->MouseUp(button, x, target == tabs ? y : gy, modifiers, time);
        return true;
    }
    // A cancel acts only if the button is released over the button it was pressed on.
    if (pressedLabelButton && pressedLabelButton->HitTest(x, gy)) {
        if (pressedLabelButton == &cancelButton)
            CancelDownload();
        else
            CancelAllDownloads();
    } else if (pressedPagingIndex >= 0 && OnPagingButton(x, y, pressedPagingIndex)) {
        // Shift makes previous and next jump five pages; for example, previous with Shift on page
        // 7 asks for page 2.
        const int step = (modifiers & ModifierShift) ? 5 : 1;
        const int page = geneList->GetPage();
        int newPage = page;
        switch (pressedPagingIndex) {
        case 0:
            newPage = 0;
            break;
        case 1:
            newPage = page - step;
            break;
        case 2:
            newPage = page + step;
            break;
        case 3:
            newPage = geneList->GetPageCount() - 1;
            break;
        case PauseButton:
            ToggleRotation();
            break;
        default:
            break;
        }
        // The press state is cleared before SetPage, so a redraw caused by the page change shows
        // the button released.
        pressedPagingIndex = -1;
        pressed = false;
        display->Redraw();
        if (newPage != page)
            geneList->SetPage(newPage);
        return true;
    }
    // Any other release drops both grabs without acting.
    pressedPagingIndex = -1;
    pressedLabelButton = nullptr;
    pressed = false;
    display->Redraw();
    return true;
}

bool BrainThumbnailRenderer::CharacterTyped(int character, int, int)
{
    // Only the space bar is handled, doing the same as the pause button.
    if (character != ' ')
        return false;
    ToggleRotation();
    return true;
}

bool BrainThumbnailRenderer::NavigationKeyPressed(int key, int, int)
{
    const int page = geneList->GetPage();
    int newPage;
    switch (key) {
    case NavigationKeyLeft:
        newPage = page - 1;
        break;
    case NavigationKeyRight:
        newPage = page + 1;
        break;
    case NavigationKeyPageUp:
        newPage = page - 5;
        break;
    case NavigationKeyPageDown:
        newPage = page + 5;
        break;
    case NavigationKeyHome:
        newPage = 0;
        break;
    case NavigationKeyEnd:
        newPage = geneList->GetPageCount() - 1;
        break;
    default:
        return false;
    }
    // SetPage is skipped when the page would not change, for example Home on page 0.
    if (newPage != page)
        geneList->SetPage(newPage);
    return true;
}

void BrainThumbnailRenderer::QueueDownload(const std::string& name, const std::string& url)
{
    // Requests are kept in the order they arrive, and the call starts this one at once if the
    // fetcher is idle.
    downloadQueue.emplace_back(name, url);
    StartNextDownload();
}

void BrainThumbnailRenderer::StartNextDownload()
{
    try {
        // At most one fetch starts here; while one is running, the call only refreshes the status
        // line.
        if (!fetcher->IsFetching() && !downloadQueue.empty()) {
            const auto& next = downloadQueue.front();
            fetcher->Fetch(next.first, next.second, this, 0, nullptr);
            downloadQueue.pop_front();
        }
        UpdateDownloadStatus();
    } catch (const std::exception&) {
        // The request stays at the head of the queue for the next start.
        downloadStatusBox->SetText("");
        display->Redraw();
        fetcher->Cancel();
    }
}

void BrainThumbnailRenderer::UpdateDownloadStatus()
{
    if (!fetcher->IsFetching()) {
        downloadStatusBox->SetText("");
    } else {
        // For example, with a fetch named X and two requests waiting, the line reads "Downloading
        // X - 2 queued".
        std::string text = std::string("Downloading ") + fetcher->GetName();
        if (!downloadQueue.empty())
            text += " - " + std::to_string(downloadQueue.size()) + " queued";
        downloadStatusBox->SetText(text);
    }
    display->Redraw();
}

void BrainThumbnailRenderer::OnFetchComplete(GeneFetcher*, const unsigned char* data, int size)
{
    if (tabs)
        tabs->FlashTab(0);
    try {
        // The bytes are copied into a stream and rewound, then loaded against the window's atlas
        // and handed to the model as a shared data set.
        MemoryStream stream(size);
        stream.Write(data, size);
        stream.Seek(0);
        auto dataSet = std::make_shared<GeneExpression>();
        dataSet->Load(stream, false, model->GetAtlas());
        model->AddGene(dataSet, true);
    } catch (const std::exception& error) {
        // A download that cannot be read is reported, and the queue still moves on.
        ShowErrorMessage(std::string("Error reading gene data. ") + error.what());
    }
    // When more requests are queued, the next one starts at once and the "downloaded" message is
    // skipped.
    if (!downloadQueue.empty()) {
        StartNextDownload();
        return;
    }
    downloadStatusBox->SetText(std::string(fetcher->GetName()) + " downloaded");
    display->Redraw();
    fetcher->Cancel();
}

void BrainThumbnailRenderer::OnFetchFailed(GeneFetcher*, const std::string& message)
{
    fetcher->Cancel();
    // The user is told why before the next download starts, so that a
    // service that is down gives one box at a time.
    downloadStatusBox->SetText("");
    display->Redraw();
    ShowErrorMessage(message);
    StartNextDownload();
}

void BrainThumbnailRenderer::CancelDownload()
{
    // Cancelling one download moves straight on to the next queued request.
    fetcher->Cancel();
    StartNextDownload();
}

void BrainThumbnailRenderer::CancelAllDownloads()
{
    fetcher->Cancel();
    // Cancel All also empties the queue, so no download follows.
    downloadQueue.clear();
    downloadStatusBox->SetText("");
    display->Redraw();
}
