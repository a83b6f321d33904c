/*
 * Supports the control tests: a display that records its text boxes, an event counter, and a
 * fixture that reopens the atlas copy with a fresh model and renderer and reads pixels by window
 * coordinates. Reopen must follow any change to the copy's files for that change to show.
 */
#include "ControlsFixture.h"

#include "atlas/AtlasSpace.h"
#include "platform/MouseCursor.h"

#include <GL/glew.h>

#include <cstdlib>
#include <fstream>

std::shared_ptr<GLTextBox> LabelDisplay::CreateTextBox(int width, int lines, bool smallFont, int alignment)
{
    // Keeps each box the base display makes, so Text can read it later by creation order.
    boxes.push_back(std::static_pointer_cast<OffscreenTextBox>(OffscreenGLDisplay::CreateTextBox(width, lines, smallFont, alignment)));
    return boxes.back();
}

std::string LabelDisplay::Text(std::size_t index) const
{
    const auto& lines = boxes.at(index)->GetLines();
    // An empty box reads as an empty string.
    return lines.empty() ? std::string() : lines.front();
}

int EventRecorder::Count(int event) const
{
    int count = 0;
    for (int e : events)
        count += e == event;
    return count;
}

ControlsTest::ControlsTest()
{
    SetMouseCursor(cursor);
    Reopen();
    UseWindowCoordinates(framebuffer);
}

ControlsTest::~ControlsTest()
{
    // The recorder is detached before the model goes, and the renderer, built on the model, is
    // released before it.
    if (model)
        model->RemoveListener(&recorder);
    renderer.reset();
    model.reset();
}

void ControlsTest::Reopen()
{
    if (model)
        model->RemoveListener(&recorder);
    renderer.reset();
    model.reset();
    // The atlas files are read again here, so rows from AddStructures take effect only after
    // Reopen.
    atlas = std::make_unique<Atlas>((folder / "Demo Brain").string());
    model = std::make_unique<BrainExpressionModel>(atlas.get());
    model->AddListener(&recorder);
    renderer = std::make_unique<ControlsRenderer>(Width, Height, model.get(), &display);
}

void ControlsTest::AddStructures(const std::string& rows)
{
    // Appends to the copy's ontology file as given, so the rows must bring their own line endings.
    std::ofstream(folder / "Demo Brain" / "ontology_v2.csv", std::ios::app) << rows;
}

std::filesystem::path ControlsTest::SpaceFolder() const
{
    return Space()->GetDirectory();
}

std::uint32_t ControlsTest::Pixel(int x, int y) const
{
    // Rows are stored from the top down, so window y 0 is the last row. At 400 by 240, Pixel(3, 0)
    // reads index 239*400+3 = 95603.
    return pixels.at(static_cast<std::size_t>(Height - 1 - y) * Width + static_cast<std::size_t>(x));
}

CursorShape ControlsTest::LastCursor() const
{
    // When no shape has been recorded, the result is Cross.
    return cursor->shapes.empty() ? CursorShape::Cross : cursor->shapes.back();
}

bool Near(std::uint32_t pixel, int red, int green, int blue, int tolerance)
{
    // Red is the low byte, green the next and blue the third; alpha is ignored.
    return std::abs(static_cast<int>(pixel & 0xFF) - red) <= tolerance
        && std::abs(static_cast<int>((pixel >> 8) & 0xFF) - green) <= tolerance
        && std::abs(static_cast<int>((pixel >> 16) & 0xFF) - blue) <= tolerance;
}
