/*
 * Builds and draws a two-half strip of a microarray data set's samples in one scene's atlas space,
 * and probes samples from pointer input. The constructor fills two textures from the data set:
 * values through the colour map, and structure colours through the ontology. SetColormap rebuilds
 * only the value texture. SetBounds lays out group boundaries and labels for the current width
 * through StructureStripLayout. ProbeAt and Draw use that same layout to convert between pixel
 * offsets and sample indices.
 */
#include "scene/controls/ExpressionStructureControl.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/Colormap.h"
#include "atlas/PointSet.h"
#include "data/BrainExpressionModel.h"
#include "data/Expressor.h"
#include "data/MicroarrayExpression.h"
#include "gl/ComputeColorIndex.h"
#include "gl/GLBeginEndScope.h"
#include "gl/GLDisplay.h"
#include "scene/common/PixelCentreShift.h"
#include "scene/common/SceneRenderer.h"
#include "scene/common/SpaceScene.h"
#include "scene/controls/StructureStripLayout.h"

#include <GL/glew.h>

namespace {

void PutPixel(std::uint8_t* pixel, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    // RGBA order with full alpha, to match the GL_RGBA strip textures.
    pixel[0] = red;
    pixel[1] = green;
    pixel[2] = blue;
    pixel[3] = 255;
}

const std::vector<SamplePoint>* PointsOf(const std::shared_ptr<PointSet>& points)
{
    // Null when the data set has no point set for this space.
    return points ? &points->GetPoints() : nullptr;
}

}

ExpressionStructureControl::ExpressionStructureControl(MicroarrayExpression* dataSet, SpaceScene* scene,
                                                       Colormap* colourMap)
    : dataSet(dataSet), scene(scene), colourMap(colourMap)
{
    BuildValueStrip();
    BuildStructureStrip();
}

int ExpressionStructureControl::SampleCount() const
{
    const std::shared_ptr<PointSet> points = dataSet ? dataSet->GetSamplePoints(scene->GetAtlasSpace()) : nullptr;
    // Gives 0 without a data set or point set, and Draw then draws nothing.
    return points ? static_cast<int>(points->GetPoints().size()) : 0;
}

void ExpressionStructureControl::BuildValueStrip()
{
    const std::vector<float>* row = dataSet ? dataSet->GetSampleValues(scene->GetAtlasSpace()) : nullptr;
    // The row starts with the mean and the standard deviation, followed by one value per sample.
    // Two entries or fewer therefore means there are no samples.
    if (!row || row->size() <= 2)
        return;
    const int count = static_cast<int>(row->size()) - 2;
    valueStrip->Create(count, 1, GL_RGBA, GL_NEAREST);
    BrainExpressionModel* model = scene->GetModel();
    const bool standardised = model->UsesCommonExpressionRange();
    const float mean = (*row)[0];
    const float deviation = (*row)[1];
    const float* window = model->GetExpressionWindow();
    const bool mapped = colourMap && colourMap->IsValid();
    for (int k = 0; k < count; ++k) {
        float value = (*row)[static_cast<std::size_t>(k) + 2];
        if (standardised)
            value = deviation != 0 ? (value - mean) / deviation : 0.0f;
        // A sample stays black when there is no valid colour map.
        std::uint8_t rgb[3] = {0, 0, 0};
        if (mapped)
            colourMap->GetEntry(ComputeColorIndex(window, value), rgb);
        PutPixel(&valueStrip->pixels[static_cast<std::size_t>(k) * 4], rgb[0], rgb[1], rgb[2]);
    }
    valueStrip->SetModified();
}

void ExpressionStructureControl::BuildStructureStrip()
{
    AtlasSpace* space = scene->GetAtlasSpace();
    const std::shared_ptr<PointSet> points = dataSet ? dataSet->GetSamplePoints(space) : nullptr;
    if (!points || points->GetPoints().empty())
        return;
    const BrainOntology* ontology = space->GetAtlas()->GetOntology();
    const std::vector<SamplePoint>& samples = points->GetPoints();
    structureStrip->Create(static_cast<int>(samples.size()), 1, GL_RGBA, GL_NEAREST);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const BrainStructure* structure = ontology->FindStructureById(samples[i].structureId);
        // Pixel i takes the colour of sample i's structure, in point-set order.
        PutPixel(&structureStrip->pixels[i * 4], structure->red, structure->green, structure->blue);
    }
    structureStrip->SetModified();
}

void ExpressionStructureControl::SetBounds(int newX, int newY, int newWidth, int newHeight)
{
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    // Boundaries and label positions depend on the width, so they are laid out again whenever the
    // bounds change.
    LayOutGroups();
}

void ExpressionStructureControl::LayOutGroups()
{
    // Cleared first, so a data set with no samples leaves no boundary lines.
    groupBoundaries.clear();
    const std::shared_ptr<PointSet> points = dataSet ? dataSet->GetSamplePoints(scene->GetAtlasSpace()) : nullptr;
    const std::vector<SamplePoint>* samples = PointsOf(points);
    if (!samples || samples->empty())
        return;
    const BrainOntology* ontology = scene->GetModel()->GetAtlas()->GetOntology();
    std::vector<int> groupIds;
    groupIds.reserve(samples->size());
    for (const SamplePoint& sample : *samples)
        groupIds.push_back(StructureStripLayout::GroupOf(ontology->FindStructureById(sample.structureId))->databaseId);

    const StructureStripLayout layout(static_cast<int>(samples->size()), width);
    const std::vector<StructureStripLayout::Run> runs = StructureStripLayout::RunsOf(groupIds);
    groupBoundaries = layout.Boundaries(runs);
    for (const StructureStripLayout::Run& run : runs) {
        GroupLabel& label = groupLabels[run.groupId];
        // Label text boxes are created once per group id and reused by later layouts.
        if (!label.text)
            label.text = scene->GetRenderer()->GetDisplay()->CreateTextBox(50, 1, false, 0);
        label.text->SetText(ontology->FindStructureById(run.groupId)->acronym);
        // LabelX uses the text's width to place the label within its run.
        label.x = layout.LabelX(run, label.text->GetTextWidth());
    }
}

std::map<int, int> ExpressionStructureControl::GetLabelPositions() const
{
    std::map<int, int> positions;
    for (const auto& [groupId, label] : groupLabels)
        positions[groupId] = label.x;
    return positions;
}

void ExpressionStructureControl::SetColormap(Colormap* newColourMap)
{
    colourMap = newColourMap;
    BuildValueStrip();
}

void ExpressionStructureControl::SetProbedExpressor(const Expressor* expressor)
{
    // Repeating the same expressor changes nothing and causes no redraw.
    if (expressor == lastProbedExpressor)
        return;
    lastProbedExpressor = expressor;
    // Reset before the lookup, so any lookup that fails leaves no probe marker.
    probedSample = -1;
    AtlasSpace* space = scene->GetAtlasSpace();
    // An expressor of another data set may share an id with one of ours:
    // only our own expressors name a sample.
    if (expressor && expressor->structure && dataSet && dataSet->FindExpressor(expressor->id, space) == expressor) {
        const int key = dataSet->GetSampleKey(expressor->id, space);
        const std::shared_ptr<PointSet> points = dataSet->GetSamplePoints(space);
        // A key of 0 names no sample.
        if (key != 0 && points) {
            for (const SamplePoint& sample : points->GetPoints()) {
                if (sample.id == key) {
                    // Stores the sample's own index, not its position in the point list.
                    probedSample = sample.index;
                    break;
                }
            }
        }
    }
    // Redraws even when no sample matched, so an old green marker disappears.
    scene->GetRenderer()->Redraw();
}

bool ExpressionStructureControl::Contains(int px, int py) const
{
    // Half-open on the right and top, so a strip of width 0 contains no point.
    return x <= px && px < x + width && y <= py && py < y + height;
}

void ExpressionStructureControl::ProbeAt(int px)
{
    if (!dataSet)
        return;
    AtlasSpace* space = scene->GetAtlasSpace();
    const std::shared_ptr<PointSet> points = dataSet->GetSamplePoints(space);
    const std::vector<SamplePoint>* samples = PointsOf(points);
    if (!samples)
        return;
    // The offset from the strip's left edge picks a sample through the same layout that Draw uses.
    // A negative result means no sample lies there.
    const int sample = StructureStripLayout(static_cast<int>(samples->size()), width).SampleAt(px - x);
    if (sample < 0)
        return;
    // The sample's id leads to the expressor id, and that to the expressor, which the model then
    // takes as its probe.
    const int expressorId = dataSet->FindExpressorId((*samples)[static_cast<std::size_t>(sample)].id, space);
    if (Expressor* expressor = dataSet->FindExpressor(expressorId, space))
        scene->GetModel()->SetProbe(dataSet, space, expressor, true);
}

bool ExpressionStructureControl::MouseDown(int, int px, int py, int, int)
{
    if (!Contains(px, py))
        return false;
    // A press alone probes nothing; probing happens as the pointer moves or is released.
    pressed = true;
    return true;
}

bool ExpressionStructureControl::MouseMove(int px, int py, int, int)
{
    if (Contains(px, py)) {
        if (pressed)
            ProbeAt(px);
        // The hover position is stored relative to the strip, as DrawMarker expects.
        hoverX = px - x;
        scene->GetRenderer()->Redraw();
        return true;
    }
    // A redraw is only needed when a hover was shown, so the cyan marker is erased once on
    // leaving.
    if (hoverX != -1)
        scene->GetRenderer()->Redraw();
    hoverX = -1;
    return false;
}

bool ExpressionStructureControl::MouseUp(int, int px, int py, int, int)
{
    // Cleared before the bounds test, so a drag ends wherever the button is released.
    pressed = false;
    if (!Contains(px, py))
        return false;
    ProbeAt(px);
    return true;
}

void ExpressionStructureControl::DrawMarker(int offset, float red, float green, float blue)
{
    // Draws a line the height of the strip and a 5-pixel triangle below the strip's lower edge,
    // with its tip pointing up at that edge.
    const int markerX = x + offset;
    glColor3f(red, green, blue);
    {
        GLBeginEndScope line(GL_LINES);
        glVertex2i(markerX, y);
        glVertex2i(markerX, y + height);
    }
    GLBeginEndScope triangle(GL_TRIANGLES);
    glVertex2i(markerX, y);
    glVertex2i(markerX + 5, y - 5);
    glVertex2i(markerX - 5, y - 5);
}

void ExpressionStructureControl::Draw()
{
    const int count = SampleCount();
    if (!dataSet || count == 0)
        return;
    // The local destructor restores the enable and colour-buffer state on every exit from Draw.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
    struct PopAttributes
    {
        ~PopAttributes() { glPopAttrib(); }
    } popAttributes;
    // Drawn without lighting, depth test or blending, so the strips cover what lies beneath them.
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);

    const int middle = y + height / 2;
    // Values fill the lower half, y to middle; structure colours fill the upper half, middle to
    // the top.
    valueStrip->DrawRegion(0, valueStrip->height, valueStrip->width, 0, x, y, x + width, middle);
    structureStrip->DrawRegion(0, structureStrip->height, structureStrip->width, 0, x, middle, x + width, y + height);

    glEnable(GL_BLEND);
    // Text is blended with premultiplied alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const auto& [groupId, label] : groupLabels) {
        // A label with x -1 did not fit its run and is skipped.
        if (label.x >= 0)
            label.text->Draw(x + label.x, y + height);
    }

    {
        PixelCentreShift shift;
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1, 1, 1, 0.9f);
        {
            GLBeginEndScope lines(GL_LINES);
            for (int boundary : groupBoundaries) {
                glVertex2i(x + boundary, middle);
                // Boundary lines run from the middle to 5 pixels above the strip's top, next to
                // the labels.
                glVertex2i(x + boundary, y + height + 5);
            }
        }
        const StructureStripLayout layout(count, width);
        if (probedSample >= 0)
            DrawMarker(layout.SampleOffset(probedSample), 0, 1, 0);
        if (hoverX >= 0)
            DrawMarker(hoverX, 0, 1, 1);
    }

    if (!title)
        title = scene->GetRenderer()->GetDisplay()->CreateTextBox(400, 1, false, 0);
    title->SetText(dataSet->title);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The title is centred over the strip, 15 pixels below its lower edge.
    title->Draw(x + width / 2 - title->GetTextWidth() / 2, y - 15);
}
