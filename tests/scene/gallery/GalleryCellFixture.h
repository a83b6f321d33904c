#pragma once

#include "atlas/Atlas.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "data/PagedGeneList.h"
#include "platform/PumpedGuiDispatcher.h"
#include "scene/gallery/ExpressionThumbnailRenderer.h"
#include "scene/gallery/ThumbnailCellOwner.h"
#include "support/LoopbackHttpServer.h"
#include "support/OffscreenFramebuffer.h"
#include "support/OffscreenGLDisplay.h"
#include "support/OffscreenTextBox.h"
#include "support/RecordingSearchController.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A display that keeps the text boxes it makes, so that a test can read what
// a cell wrote into them.
class TextBoxKeepingDisplay : public OffscreenGLDisplay
{
public:
    using OffscreenGLDisplay::OffscreenGLDisplay;

    std::shared_ptr<GLTextBox> CreateTextBox(int width, int lines, bool smallFont, int alignment) override;

    // The last box made with that width; fails the test when there is none.
    OffscreenTextBox& BoxOfWidth(int width) const;

private:
    std::vector<std::pair<int, std::shared_ptr<OffscreenTextBox>>> boxes;
};

// A gene list whose correlation flag the test sets.
class SettableGeneList : public PagedGeneList
{
public:
    SettableGeneList() : PagedGeneList(10) {}
    bool IsCorrelationList() override { return correlation; }

    bool correlation = false;
};

// The gallery as a cell sees it: fixed cell sizes, a settable angle and the
// downloads it was asked for.
class FakeGallery : public ThumbnailCellOwner
{
public:
    GLDisplay* GetDisplay() override { return display; }
    BrainExpressionModel* GetModel() override { return model; }
    PagedGeneList* GetGeneList() override { return list; }
    int GetImageWidth() override { return 100; }
    int GetImageHeight() override { return 80; }
    int GetCellWidth() override { return 270; }
    int GetCellHeight() override { return 85; }
    float GetAngle() override { return angle; }
    void QueueDownload(const std::string& name, const std::string& url) override { downloads.emplace_back(name, url); }

    GLDisplay* display = nullptr;
    BrainExpressionModel* model = nullptr;
    PagedGeneList* list = nullptr;
    float angle = 0.0f;
    std::vector<std::pair<std::string, std::string>> downloads;
};

// One gallery cell at (5, 100) of a 600 x 400 window on a demo atlas whose
// services are a loopback server: "/atlas/9001/grid/<id>/thumbnail" answers
// the fixture thumbnail for ids below 1000, the damaged one for 1000 to 1999
// and 404 above.
class GalleryCellTest : public testing::Test
{
public:
    static constexpr int CellX = 5;
    static constexpr int CellY = 100;

protected:
    GalleryCellTest();
    ~GalleryCellTest() override;

    // A search result of the atlas's space, kept by the fixture.
    GeneExpression* AddDataSet(int id, int secondId, const std::string& name = "Gene name", int plane = -1,
                               float score = -1.0f, const std::string& storage = "");
    std::string ThumbnailBytes(const std::string& file = "thumbnail.zip");
    int ThumbnailRequests() const { return thumbnailRequests; }
    // Runs the GUI calls of the transfers until the cell no longer waits.
    bool PumpUntilAnswered();
    // Draws the cell on black and reads the window back, rows from the top.
    std::vector<std::uint32_t> DrawAndRead();
    // Non-black pixels in the picture area of the cell.
    int LitPicturePixels(const std::vector<std::uint32_t>& pixels) const;

    TemporaryFolder folder;
    ScopedEnvironment environment;
    std::shared_ptr<PumpedGuiDispatcher> guiLoop = std::make_shared<PumpedGuiDispatcher>();
    LoopbackHttpServer server;
    std::atomic<int> thumbnailRequests{0};
    std::unique_ptr<Atlas> atlas;
    std::unique_ptr<BrainExpressionModel> model;
    std::unique_ptr<TextBoxKeepingDisplay> display;
    std::unique_ptr<OffscreenFramebuffer> framebuffer;
    SettableGeneList list;
    RecordingSearchController searches;
    FakeGallery gallery;
    std::vector<std::unique_ptr<GeneExpression>> dataSets;
    std::unique_ptr<ExpressionThumbnailRenderer> cell;
};
