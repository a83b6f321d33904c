#pragma once

#include "gl/GLTextBox.h"
#include "gl/GLTexture.h"
#include "gl/MouseListener.h"

#include <map>
#include <memory>
#include <vector>

class Colormap;
class MicroarrayExpression;
class SpaceScene;
struct Expressor;

// The strip under a space's 3-D view for a microarray data set: a column
// per sample, the upper half in the sample's structure colour, the lower
// half its level through the gene colour map; white lines and acronyms mark
// the runs of samples in one major structure. A green marker shows the
// probed sample, a cyan one the pointer; a press or a drag along the strip
// probes the sample under the pointer. Positions are window coordinates,
// y upwards (the scene converts them before forwarding).
class ExpressionStructureControl : public MouseListener
{
public:
    // Builds both strips: a context must be current.
    ExpressionStructureControl(MicroarrayExpression* dataSet, SpaceScene* scene, Colormap* colourMap);
    ExpressionStructureControl(const ExpressionStructureControl&) = delete;
    ExpressionStructureControl& operator=(const ExpressionStructureControl&) = delete;

    bool MouseDown(int button, int x, int y, int modifiers, int time) override;
    bool MouseUp(int button, int x, int y, int modifiers, int time) override;
    bool MouseMove(int x, int y, int modifiers, int time) override;

    // Lays the groups out for the new size.
    void SetBounds(int x, int y, int width, int height);
    // Rebuilds the value strip.
    void SetColormap(Colormap* colourMap);
    // The model's probed point when it lies in the scene's space, else null.
    void SetProbedExpressor(const Expressor* expressor);
    void Draw();

    int GetProbedSample() const { return probedSample; }
    int GetHoverX() const { return hoverX; }
    const std::vector<int>& GetGroupBoundaries() const { return groupBoundaries; }
    // The label x of each group id, -1 for a run too narrow for it.
    std::map<int, int> GetLabelPositions() const;
    const GLTexture& GetValueStrip() const { return *valueStrip; }
    const GLTexture& GetStructureStrip() const { return *structureStrip; }

private:
    struct GroupLabel
    {
        std::shared_ptr<GLTextBox> text;
        int x = -1;
    };

    int SampleCount() const;
    bool Contains(int px, int py) const;
    void BuildValueStrip();
    void BuildStructureStrip();
    void LayOutGroups();
    void ProbeAt(int px);
    void DrawMarker(int offset, float red, float green, float blue);

    MicroarrayExpression* dataSet;
    SpaceScene* scene;
    Colormap* colourMap;
    std::shared_ptr<GLTexture> valueStrip = std::make_shared<GLTexture>();
    std::shared_ptr<GLTexture> structureStrip = std::make_shared<GLTexture>();
    std::map<int, GroupLabel> groupLabels;
    std::shared_ptr<GLTextBox> title;
    std::vector<int> groupBoundaries;
    int hoverX = -1;
    int probedSample = -1;
    const Expressor* lastProbedExpressor = nullptr;
    bool pressed = false;
    int x = 10;
    int y = 10;
    int width = 0;
    int height = 0;
};
