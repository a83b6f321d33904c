#pragma once

#include "../../scenelogic/MeshSetFixture.h"
#include "../../scenelogic/SceneFakes.h"

#include "data/BrainExpressionModel.h"
#include "data/BrainExpressionModelListener.h"
#include "support/OffscreenFramebuffer.h"
#include "support/OffscreenGLDisplay.h"
#include "support/OffscreenTextBox.h"
#include "support/RecordingDesktop.h"
#include "support/WindowCoordinates.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An offscreen display that keeps the text boxes it makes, so that a test
// can read what a control wrote.
class LabelDisplay : public OffscreenGLDisplay
{
public:
    LabelDisplay(int width, int height) : OffscreenGLDisplay(width, height) {}
    std::shared_ptr<GLTextBox> CreateTextBox(int width, int lines, bool smallFont, int alignment) override;
    // The first line of the index-th box made.
    std::string Text(std::size_t index) const;

    std::vector<std::shared_ptr<OffscreenTextBox>> boxes;
};

// The fake renderer with a display and a section image that the test
// switches, recording the image commands.
class ControlsRenderer : public FakeSceneRenderer
{
public:
    ControlsRenderer(int width, int height, BrainExpressionModel* model, GLDisplay* display)
        : FakeSceneRenderer(width, height, model), display(display)
    {
    }
    GLDisplay* GetDisplay() override { return display; }
    bool HasSectionImage() override { return sectionImage; }
    void ViewImages() override { ++viewImages; }
    void HideSectionImage() override { ++hides; }

    GLDisplay* display;
    bool sectionImage = false;
    int viewImages = 0;
    int hides = 0;
};

class EventRecorder : public BrainExpressionModelListener
{
public:
    void OnModelChanged(int event, BrainExpressionModel*, int) override { events.push_back(event); }
    int Count(int event) const;

    std::vector<int> events;
};

// The demo atlas, reopened after the test's changes to its files, with a
// model, a window-sized framebuffer in window coordinates, a display, the
// renderer and a recorded cursor.
class ControlsTest : public MeshSetTest
{
protected:
    static constexpr int Width = 400;
    static constexpr int Height = 240;

    ControlsTest();
    ~ControlsTest() override;

    // Opens the atlas copy again, with a new model, after its files changed.
    void Reopen();
    // Appends ontology rows "annotation,name,acronym,parent,r,g,b,id,order,level,mesh".
    void AddStructures(const std::string& rows);
    std::filesystem::path SpaceFolder() const;

    // A pixel by window coordinates (y upwards) as 0xAABBGGRR.
    std::uint32_t Pixel(int x, int y) const;
    // An event's y for a window y.
    static int EventY(int windowY) { return Height - 1 - windowY; }
    CursorShape LastCursor() const;

    OffscreenFramebuffer framebuffer{Width, Height};
    LabelDisplay display{Width, Height};
    std::unique_ptr<BrainExpressionModel> model;
    std::unique_ptr<ControlsRenderer> renderer;
    EventRecorder recorder;
    std::shared_ptr<RecordingMouseCursor> cursor = std::make_shared<RecordingMouseCursor>();
    std::vector<std::uint32_t> pixels;
};

// Channel checks on a 0xAABBGGRR pixel, within a tolerance.
bool Near(std::uint32_t pixel, int red, int green, int blue, int tolerance = 2);
