#include "../AtlasWindowFixture.h"

#include "app/document/BrainDocTab.h"
#include "app/glwindow/CGLView.h"
#include "app/glwindow/GuiTextBoxFonts.h"
#include "app/view/CCorvaneView.h"
#include "app/view/DocumentTabs.h"
#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "atlas/AtlasSpace.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "scene/controls/TabControlRenderer.h"
#include "scene/gallery/BrainThumbnailRenderer.h"
#include "scene/gallery/ExpressionThumbnailRenderer.h"
#include "scene/renderer/SceneFactories.h"

#include "support/LoopbackHttpServer.h"
#include "support/SharedFixtures.h"

#include <GL/glew.h>
#include <gtk/gtk.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The desktop font of a user who reads larger text than the toolkit's
// default.
constexpr const char* kLargerFont = "Sans 13";
// The genes of a search for "in" in the demo atlas, one data set each.
const char* const kSymbols[] = {"Pvalb", "Calb1", "Sst", "Vip", "Gfap", "Mbp", "Drd1", "Drd2", "Penk", "Tac1"};

// The answer of the atlas's gene search: every data set coronal, with a
// score of 1, in the atlas's first space.
std::string SearchAnswer()
{
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?><genes total-entries="10">)";
    int id = 90020;
    for (const char* symbol : kSymbols) {
        xml += "<gene><id>" + std::to_string(id / 10) + "</id><gene-symbol>" + symbol + "</gene-symbol><name>" +
               symbol + "</name><image-series><image-series><id>" + std::to_string(id) +
               "</id><storage-directory>/store/" + std::to_string(id) +
               "/</storage-directory><plane-of-section>coronal</plane-of-section><score>1.0000</score><age></age>"
               "<correlation-search-available>true</correlation-search-available></image-series></image-series>"
               "</gene>";
        id += 10;
    }
    return xml + "</genes>";
}

// A frame copied from the OpenGL window: rows from the bottom, as OpenGL
// counts them.
struct Frame
{
    int width = 0;
    int height = 0;
    // A bitmap header, then blue, green, red and a fourth byte a pixel.
    std::vector<unsigned char> bitmap;

    const unsigned char* Pixel(int x, int y) const { return bitmap.data() + 40 + 4 * (y * width + x); }
    bool IsLit(int x, int y) const
    {
        const unsigned char* p = Pixel(x, y);
        return p[0] != 0 || p[1] != 0 || p[2] != 0;
    }
    // The quarter grey of a label button's face.
    bool IsButtonFace(int x, int y) const
    {
        const unsigned char* p = Pixel(x, y);
        return p[0] == 64 && p[1] == 64 && p[2] == 64;
    }
};

// Draws one cell of the gallery alone, on black, where the gallery puts it.
class OneCellRenderer : public GLRenderer
{
public:
    OneCellRenderer(BrainThumbnailRenderer* gallery, int cell) : gallery(gallery), cell(cell) {}

    void Initialize() override { gallery->Initialize(); }
    void Resize(int width, int height) override { gallery->Resize(width, height); }
    void SetActive(bool) override {}
    void Render() override
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gallery->GetCell(cell)->Draw();
    }

private:
    BrainThumbnailRenderer* gallery;
    int cell;
};

// A gene search's gallery in an atlas window of the demo atlas whose services
// are a loopback server: the search answers the ten data sets of kSymbols,
// every thumbnail the fixture cube, and a data set's full download waits
// until the test ends.
class GalleryFontTest : public AtlasWindowTest
{
protected:
    void SetUp() override
    {
        AtlasWindowTest::SetUp();
        InstallSceneFactories();
        GtkSettings* settings = gtk_settings_get_default();
        gchar* font = nullptr;
        g_object_get(settings, "gtk-font-name", &font, nullptr);
        desktopFont = font ? font : "";
        g_free(font);

        auto& handlers = server.Handlers();
        handlers.Get("/atlas/9001/search/genes", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(SearchAnswer(), "text/xml");
        });
        handlers.Get(R"(/atlas/9001/grid/\d+/thumbnail)", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(thumbnail, "application/zip");
        });
        handlers.Get(R"(/atlas/9001/grid/(\d+)/visualize)",
                     [this](const httplib::Request& request, httplib::Response& response) {
                         server.Hold(request.matches[1]);
                         response.status = 404;
                     });
        server.Start();
    }

    void TearDown() override
    {
        server.ReleaseAll();
        AtlasWindowTest::TearDown();
        g_object_set(gtk_settings_get_default(), "gtk-font-name", desktopFont.c_str(), nullptr);
    }

    // The demo atlas's window, its services on the loopback server.
    CCorvaneView* OpenDemoAtlasWindow()
    {
        CopyDemoAtlasServedAt(workFolder.Path() / "Atlases" / "Atlases", server.Url(""));
        AtlasSet::DestroyInstance();
        if (!OpenAtlasWindow(9001))
            return nullptr;
        CCorvaneView* view = ViewOf();
        EXPECT_TRUE(PumpUntil([&] { return view->GetGLView() && view->GetGLView()->GetWidth() > 0; }));
        const unsigned* dims = ModelOf()->GetAtlas()->GetSpace(0)->GetDimensions();
        thumbnail = ReadWholeFile(SharedFixtureFolder("make_gallery_thumbnails.py",
                                                      {"{out}", std::to_string(dims[0]), std::to_string(dims[1]),
                                                       std::to_string(dims[2])}) /
                                  "thumbnail.zip");
        return view;
    }

    // The window's frame as its OpenGL window draws it now.
    Frame CopyFrame(CGLView* glView)
    {
        glView->CopyImageToClipboard();
        return Frame{glView->GetWidth(), glView->GetHeight(), clipboard->bitmaps.back()};
    }

    std::string desktopFont;
    std::string thumbnail;
    LoopbackHttpServer server;
};

TEST_F(GalleryFontTest, AtALargerDesktopFontEachCellKeepsItsLabelsAndItsDownloadButtonTakesTheClick)
{
    g_object_set(gtk_settings_get_default(), "gtk-font-name", kLargerFont, nullptr);
    ASSERT_EQ(DesktopTextBoxFonts().guiFont, kLargerFont);
    CCorvaneView* view = OpenDemoAtlasWindow();
    ASSERT_NE(view, nullptr);
    CGLView* glView = view->GetGLView();

    DocumentOf()->SearchGene("in", "", "in", false);
    TabControlRenderer* strip = view->GetDocumentTabs().GetStrip();
    ASSERT_EQ(strip->GetTabCount(), 2);
    auto* gallery =
        dynamic_cast<BrainThumbnailRenderer*>(static_cast<BrainDocTab*>(strip->GetTabData(1))->GetRenderer());
    ASSERT_NE(gallery, nullptr);
    ASSERT_TRUE(PumpUntil([&] {
        for (int i = 0; i < BrainThumbnailRenderer::CellCount; ++i) {
            GeneExpression* dataSet = gallery->GetCell(i)->GetDataSet();
            if (!dataSet || !dataSet->loaded)
                return false;
        }
        return true;
    }));

    // Drawn alone, no cell lights a pixel outside its own place.
    const int cellWidth = gallery->GetCellWidth();
    const int cellHeight = gallery->GetCellHeight();
    for (int i = 0; i < BrainThumbnailRenderer::CellCount; ++i) {
        SCOPED_TRACE(i);
        const ExpressionThumbnailRenderer* cell = gallery->GetCell(i);
        OneCellRenderer alone(gallery, i);
        glView->SetRenderer(&alone);
        const Frame frame = CopyFrame(glView);
        glView->SetRenderer(gallery);
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                if (!frame.IsLit(x, y))
                    continue;
                const bool own = x >= cell->GetX() && x < cell->GetX() + cellWidth && y >= cell->GetY() &&
                                 y < cell->GetY() + cellHeight;
                ++(own ? inside : outside);
            }
        }
        EXPECT_GT(inside, 0);
        EXPECT_EQ(outside, 0);
    }

    // The first cell's "Download": the highest button face below the paging
    // bar in the first column's text, right of the search buttons.
    const Frame frame = CopyFrame(glView);
    const ExpressionThumbnailRenderer* first = gallery->GetCell(0);
    const int left = first->GetX() + gallery->GetImageWidth() + 44;
    const int right = first->GetX() + cellWidth;
    int top = -1;
    int bottom = -1;
    int faceLeft = right;
    int faceRight = left;
    for (int y = first->GetY() + cellHeight - 1; y >= 0; --y) {
        std::vector<int> face;
        for (int x = left; x < right; ++x) {
            if (frame.IsButtonFace(x, y))
                face.push_back(x);
        }
        if (face.size() < 30) {
            if (top >= 0)
                break;
            continue;
        }
        if (top < 0)
            top = y;
        bottom = y;
        faceLeft = std::min(faceLeft, face.front());
        faceRight = std::max(faceRight, face.back());
    }
    ASSERT_GE(top, 0) << "no Download button is drawn";
    const wxPoint centre((faceLeft + faceRight) / 2, glView->GetHeight() - 1 - (top + bottom) / 2);
    wxUIActionSimulator simulator;
    simulator.MouseMove(glView->ClientToScreen(centre));
    simulator.MouseClick();
    const std::string id = std::to_string(first->GetDataSet()->id);
    EXPECT_TRUE(PumpUntil([&] {
        const std::vector<std::string> asked = server.HeldArrivals();
        return std::find(asked.begin(), asked.end(), id) != asked.end();
    })) << "no download of data set " << id << " after a click at " << centre.x << ", " << centre.y;
}

}
