#pragma once

#include "atlas/Atlas.h"
#include "core/ImageBuffer.h"
#include "platform/PumpedGuiDispatcher.h"
#include "scene/common/SceneRenderer.h"
#include "support/LoopbackHttpServer.h"
#include "support/OffscreenGLDisplay.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The vips pyramids of make_zoomify_pyramids.py, shared by every test process.
std::filesystem::path ZoomifyPyramids();

// Decodes a JPEG file with the program's decoder.
ImageBuffer DecodeJpegFile(const std::filesystem::path& file);

// A renderer whose display only counts repaint requests.
class DisplayRenderer : public SceneRenderer
{
public:
    int GetWidth() override { return display.GetWidth(); }
    int GetHeight() override { return display.GetHeight(); }
    BrainExpressionModel* GetModel() override { return nullptr; }
    GLDisplay* GetDisplay() override { return &display; }
    void SetAnimating(bool) override {}
    void Pan(int, int) override {}
    void InvalidateExpressionLayers() override {}
    void Redraw() override { display.Redraw(); }
    bool HasSectionImage() override { return false; }
    void ViewImages() override {}
    void HideSectionImage() override {}

    OffscreenGLDisplay display{600, 300};
};

// An image server on the loopback serving the pyramids under
// /atlas/9001/zoomify/<name>/, the overview JPEG for every region, bytes
// that are no JPEG under .../broken/, the 256 pyramid's tiles held until
// released under .../held/ and the same without tile 2-1-1 under .../gappy/. The demo atlas points at it; the tile caches
// exist and the GUI loop is pumped by the test. Under .../bloated/ every
// tile, and for a region of that path the overview, is the fixture's
// bloated.jpg; under .../tilesize<N>/ the properties of a 1000 x 800 image
// with tiles of N pixels, and no tiles.
class TiledImageTest : public ::testing::Test
{
protected:
    TiledImageTest();
    ~TiledImageTest() override;

    AtlasSpace* Space() const;
    // Runs the GUI loop until `done` or five seconds passed.
    bool Pump(const std::function<bool()>& done);
    // Lets every transfer end and delivers what it still reports.
    void Drain();
    std::vector<std::string> TileRequests() const;
    static std::filesystem::path Pyramid(const std::string& name);

    std::shared_ptr<PumpedGuiDispatcher> guiLoop = std::make_shared<PumpedGuiDispatcher>();
    std::shared_ptr<ScriptedMessageBoxes> messageBoxes = std::make_shared<ScriptedMessageBoxes>();
    LoopbackHttpServer server;
    TemporaryFolder folder;
    std::unique_ptr<Atlas> atlas;
    DisplayRenderer renderer;
    // The panel's clock.
    double now = 100;

private:
    mutable std::mutex mutex;
    std::vector<std::string> tileRequests;
};
