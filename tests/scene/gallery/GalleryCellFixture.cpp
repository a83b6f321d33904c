/*
 * Sets up one gallery cell over a demo atlas whose grid service is a loopback HTTP server, and
 * gives tests helpers to fetch fixture thumbnails, wait for transfers, draw the cell and count its
 * lit pixels. The constructor resets process state, points the config home into the temporary
 * folder and makes the pumped GUI loop the main dispatcher before any transfer can start. The
 * server is started before the atlas copy is pointed at its URL. Teardown frees the cell first,
 * then waits for the network queue before freeing data sets, GL objects, model and atlas.
 */
#include "GalleryCellFixture.h"

#include "atlas/AtlasSpace.h"
#include "core/NetworkQueue.h"
#include "core/ThreadCall.h"
#include "support/ProcessState.h"
#include "support/SharedFixtures.h"

#include <GL/glew.h>

#include <chrono>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::shared_ptr<GLTextBox> TextBoxKeepingDisplay::CreateTextBox(int width, int lines, bool smallFont, int alignment)
{
    auto box = std::dynamic_pointer_cast<OffscreenTextBox>(
        OffscreenGLDisplay::CreateTextBox(width, lines, smallFont, alignment));
    // Keeping a shared pointer by width lets a test read a box after the cell has dropped its own.
    boxes.emplace_back(width, box);
    return box;
}

OffscreenTextBox& TextBoxKeepingDisplay::BoxOfWidth(int width) const
{
    // Searches newest first, so a later box of the same width hides an earlier one.
    for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
        if (box->first == width)
            return *box->second;
    }
    throw std::logic_error("no text box of width " + std::to_string(width));
}

GalleryCellTest::GalleryCellTest()
{
    ResetProcessState();
    environment.Set("XDG_CONFIG_HOME", (folder / "config").string());
    ThreadCall::SetMainDispatcher(guiLoop);

    server.Handlers().Get(R"(/atlas/9001/grid/(\d+)/thumbnail)",
                          [this](const httplib::Request& request, httplib::Response& response) {
                              // Every request is counted, 404s included: id 1500 gets damaged.zip,
                              // id 2500 gets a 404.
                              ++thumbnailRequests;
                              const int id = std::stoi(request.matches[1]);
                              if (id >= 2000) {
                                  response.status = 404;
                                  return;
                              }
                              response.set_content(ThumbnailBytes(id < 1000 ? "thumbnail.zip" : "damaged.zip"),
                                                   "application/zip");
                          });
    server.Start();

    // The copy is told the running server's URL, so its grid requests reach the handler above.
    atlas = std::make_unique<Atlas>(CopyDemoAtlasServedAt(folder.Path(), server.Url("")).string());
    model = std::make_unique<BrainExpressionModel>(atlas.get());

    display = std::make_unique<TextBoxKeepingDisplay>(600, 400);
    framebuffer = std::make_unique<OffscreenFramebuffer>(600, 400);
    gallery.display = display.get();
    gallery.model = model.get();
    gallery.list = &list;

    cell = std::make_unique<ExpressionThumbnailRenderer>();
    cell->SetOwner(&gallery);
    cell->SetSearchController(&searches);
    cell->SetPosition(CellX, CellY);
}

GalleryCellTest::~GalleryCellTest()
{
    cell.reset();
    EXPECT_TRUE(NetworkQueue::Instance()->ShutDown(5s));
    // Data sets are freed only after the queue has shut down; the test fails if that takes over
    // five seconds.
    dataSets.clear();
    framebuffer.reset();
    display.reset();
    model.reset();
    atlas.reset();
    ResetProcessState();
}

GeneExpression* GalleryCellTest::AddDataSet(int id, int secondId, const std::string& name, int plane, float score,
                                            const std::string& storage)
{
    dataSets.push_back(std::make_unique<GeneExpression>(name.c_str(), "Sym", "DEMO", storage.c_str(), "", plane, id,
                                                        secondId, score));
    dataSets.back()->AddSpace(atlas->GetSpace(0));
    return dataSets.back().get();
}

std::string GalleryCellTest::ThumbnailBytes(const std::string& file)
{
    const unsigned* dims = atlas->GetSpace(0)->GetDimensions();
    // The script is given the first space's dimensions, so the thumbnails it makes fit that
    // volume.
    const fs::path out = SharedFixtureFolder("make_gallery_thumbnails.py",
                                             {"{out}", std::to_string(dims[0]), std::to_string(dims[1]),
                                              std::to_string(dims[2])});
    return ReadWholeFile(out / file);
}

bool GalleryCellTest::PumpUntilAnswered()
{
    GeneExpression* dataSet = cell->GetDataSet();
    // Either outcome ends the wait: loaded, or marked unavailable; false if neither comes within
    // 60 seconds.
    return guiLoop->PumpUntil([dataSet] { return dataSet->loaded || !dataSet->available; }, 60s);
}

std::vector<std::uint32_t> GalleryCellTest::DrawAndRead()
{
    glViewport(0, 0, 600, 400);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 600, 0, 400, -600, 600);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    cell->Draw();
    glFinish();
    return framebuffer->ReadPixels();
}

int GalleryCellTest::LitPicturePixels(const std::vector<std::uint32_t>& pixels) const
{
    int lit = 0;
    // The picture area is 100 x 85 from (CellX, CellY) in window coordinates with y up; read-back
    // rows start at the top, so window y 100 is row 299.
    for (int windowY = CellY; windowY < CellY + 85; ++windowY) {
        const int row = 400 - 1 - windowY;
        for (int windowX = CellX; windowX < CellX + 100; ++windowX) {
            // The mask drops the top byte and keeps red, green and blue.
            if ((pixels[row * 600 + windowX] & 0x00FFFFFF) != 0)
                ++lit;
        }
    }
    return lit;
}
