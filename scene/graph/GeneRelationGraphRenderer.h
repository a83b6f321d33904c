#pragma once

#include "data/BrainExpressionModelListener.h"
#include "data/RelationGraph.h"
#include "data/TandrilGraphBuilderListener.h"
#include "gl/GLInteractiveRenderer.h"
#include "gl/TimerListener.h"

#include <memory>
#include <vector>

class BrainExpressionModel;
class ExpressionThumbnail;
class GLDisplay;
class GLTextBox;
class SearchController;
class TabControlRenderer;

namespace GeneRelation {
class TandrilGraphBuilder;
}

// What the graph view draws for one node: the node itself (owned by the
// graph), its label and, for the larger nodes, a rotating expression
// thumbnail.
struct GraphNodeVisual
{
    std::shared_ptr<ExpressionThumbnail> thumbnail;
    GeneRelation::GraphNode* node = nullptr;
    std::shared_ptr<GLTextBox> label;
};

// The renderer of a graph tab: a co-expression graph grown around one gene
// by the builder, laid out in the unit square and drawn in 2-D as spheres,
// thumbnails, links and labels. Clicking a gene starts a search through the
// window's search controller. GUI thread only.
class GeneRelationGraphRenderer : public GLInteractiveRenderer,
                                  public BrainExpressionModelListener,
                                  public TimerListener,
                                  public GeneRelation::TandrilGraphBuilderListener
{
public:
    // The display's context must be current: the constructor makes a text
    // box through it. Nothing given is owned.
    GeneRelationGraphRenderer(GLDisplay* display, BrainExpressionModel* model, TabControlRenderer* tabs,
                              SearchController* controller);
    ~GeneRelationGraphRenderer() override;
    GeneRelationGraphRenderer(const GeneRelationGraphRenderer&) = delete;
    GeneRelationGraphRenderer& operator=(const GeneRelationGraphRenderer&) = delete;

    void Initialize() override;
    void Render() override;
    void Resize(int width, int height) override;
    void SetActive(bool active) override;

    // Drops the graph there is and grows a new one around the gene; the
    // selected tab takes the caption.
    virtual void StartGraphFromDataSet(const char* caption, const char* symbol, int dataSetId, int firstOption,
                                       int secondOption);
    virtual void SetAnimating(bool on);
    virtual void RebuildNodes();
    virtual void ClearNodes();

    // Positions y downwards.
    bool MouseDown(int button, int x, int y, int modifiers, int time) override;
    bool MouseUp(int button, int x, int y, int modifiers, int time) override;
    bool MouseMove(int x, int y, int modifiers, int time) override;
    bool MouseWheel(int x, int y, int modifiers, int delta, int time) override;
    void MouseCaptureLost() override;
    bool CharacterTyped(int character, int modifiers, int time) override;

    void OnModelChanged(int event, BrainExpressionModel* model, int param) override;
    void TimerTick() override;

    void OnBuilderStatus(const char* text) override;
    void OnBuilderFinished(GeneRelation::TandrilGraphBuilder* builder) override;
    // The last candidate's genes arrive after the finished notice: the graph
    // is laid out again with them.
    void OnBuilderGraphCompleted(GeneRelation::TandrilGraphBuilder* builder) override;
    void OnBuilderFailed(GeneRelation::TandrilGraphBuilder* builder, const char* message) override;

    // For tests.
    GeneRelation::RelationGraph& GetGraph() { return graph; }
    const std::vector<std::shared_ptr<GraphNodeVisual>>& GetNodeVisuals() const { return nodeVisuals; }
    GLTextBox* GetStatusText() const { return statusText.get(); }
    GeneRelation::TandrilGraphBuilder* GetBuilder() const { return builder.get(); }
    bool IsReady() const { return ready; }
    bool IsAnimating() const { return animating; }
    float GetThumbnailAngle() const { return thumbnailAngle; }
    float GetZoom() const { return zoom; }
    float GetPanX() const { return panX; }
    float GetPanY() const { return panY; }
    float GetMarkerX() const { return markerX; }
    float GetMarkerY() const { return markerY; }
    MouseListener* GetMouseReceiver() const { return mouseReceiver; }

private:
    void ArrangeLayout();
    void DrawGraph();
    // Below its node, unless it would crowd a bigger neighbour's label.
    void DrawLabel(GraphNodeVisual& visual, float side);

    std::vector<std::shared_ptr<GraphNodeVisual>> nodeVisuals;
    BrainExpressionModel* model;
    SearchController* searchController;
    GLDisplay* display;
    std::shared_ptr<GLTextBox> statusText;
    int width = 0;
    int height = 0;
    bool animating = false;
    bool stoppedByUser = false;
    bool ready = false;
    float thumbnailAngle = 0.5f;
    float zoom = 1.0f;
    float panX = 0.0f;
    float panY = 0.0f;
    int dragStartX = -1;
    int dragStartY = -1;
    MouseListener* mouseReceiver = nullptr;
    TabControlRenderer* tabs;
    GeneRelation::RelationGraph graph;
    std::unique_ptr<GeneRelation::TandrilGraphBuilder> builder;
    float markerX = -1.0f;
    float markerY = -1.0f;
};
