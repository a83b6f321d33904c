/*
 * Sets up the graph view's lighting and projection, runs the thumbnail rotation timer and answers
 * the builder's notices. StartGraphFromDataSet drops the old builder, visuals and graph, then
 * gives the emptied graph to a new builder. The builder reports progress as status text. When it
 * finishes or completes the graph, ArrangeLayout lays the graph out, builds one visual per node
 * and sets ready, so Render draws the graph instead of the status. A failure only drops the
 * builder and sets ready.
 */
#include "scene/graph/GeneRelationGraphRenderer.h"

#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "data/SearchController.h"
#include "data/TandrilGraphBuilder.h"
#include "gl/GLDisplay.h"
#include "gl/GLSphere.h"
#include "scene/controls/TabControlRenderer.h"
#include "scene/gallery/ExpressionThumbnail.h"
#include "scene/graph/GraphViewGeometry.h"

#include <GL/glew.h>

#include <string>

GeneRelationGraphRenderer::GeneRelationGraphRenderer(GLDisplay* display, BrainExpressionModel* model,
                                                     TabControlRenderer* tabs, SearchController* controller)
    : model(model), searchController(controller), display(display), tabs(tabs)
{
    // The status box shows the builder's progress, centred, until the graph is ready; after that
    // it sits in the corner.
    statusText = display->CreateTextBox(400, 1, false, 0);
    model->AddListener(this);
}

GeneRelationGraphRenderer::~GeneRelationGraphRenderer()
{
    // The display would otherwise tick a listener that no longer exists.
    if (animating)
        display->StopTimer();
    // The visuals are released first, since they point at the graph's nodes; the model listener is
    // removed last.
    ClearNodes();
    builder.reset();
    statusText.reset();
    model->RemoveListener(this);
}

void GeneRelationGraphRenderer::Initialize()
{
    const GLfloat ambient[] = {0.2f, 0.2f, 0.2f, 1.0f};
    const GLfloat diffuse[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat specular[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat position[] = {-0.7f, 0.7f, 1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    glDepthFunc(GL_LESS);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
}

void GeneRelationGraphRenderer::Resize(int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The units are window pixels with the origin at bottom left. Depths from -width to width are
    // kept, so a 600-wide window still shows the links drawn at depth -500.
    glOrtho(0, width, 0, height, -width, width);
    glMatrixMode(GL_MODELVIEW);
    // This runs after every resize with the current pan, as RebuildNodes also does after zeroing
    // the pan.
    CentreGraphDrawingArea(width, height, panX, panY);
}

void GeneRelationGraphRenderer::SetActive(bool active)
{
    // Leaving the tab always stops the timer. Coming back restarts it unless the user paused it
    // with the space bar, which sets stoppedByUser.
    if (!active)
        SetAnimating(false);
    else if (!stoppedByUser)
        SetAnimating(true);
}

void GeneRelationGraphRenderer::SetAnimating(bool on)
{
    // The guard means the display's timer is started or stopped only when the state really
    // changes, never twice in a row from here.
    if (on == animating)
        return;
    animating = on;
    if (on)
        display->StartTimer(50, this);
    else
        display->StopTimer();
}

void GeneRelationGraphRenderer::TimerTick()
{
    if (animating) {
        // The angle counts down one degree per tick. From 0.5 it goes to -0.5, which wraps to 359;
        // it then runs 359, 358, ... 0, and -1 wraps to 359 again.
        thumbnailAngle -= 1.0f;
        if (thumbnailAngle < 0.0f)
            thumbnailAngle = 359.0f;
    }
    display->Redraw();
}

void GeneRelationGraphRenderer::StartGraphFromDataSet(const char* caption, const char* symbol, int dataSetId,
                                                      int firstOption, int secondOption)
{
    // The builder is dropped before the graph is cleared, because it was given a pointer to that
    // graph.
    builder.reset();
    // The visuals point at the graph's nodes, which Clear deletes.
    ClearNodes();
    graph.Clear();
    // Render shows only the status box until ArrangeLayout or a failure sets ready again.
    ready = false;
    tabs->SetTabCaption(tabs->GetSelectedTab(), caption);
    // The builder fills graph and reports back through this object's builder listener methods.
    builder = std::make_unique<GeneRelation::TandrilGraphBuilder>(&graph, this);
    builder->Start(model->GetAtlas(), symbol, dataSetId, firstOption, secondOption);
}

void GeneRelationGraphRenderer::RebuildNodes()
{
    ClearNodes();
    nodeVisuals.reserve(static_cast<std::size_t>(graph.GetNodeCount()));
    // Nodes of at least 80% of the average value get a thumbnail. For example, an average of 0.1
    // gives a threshold of 0.08, so a node of size 0.05 stays a plain sphere.
    const float thumbnailSize = 0.8f * graph.GetAverageValue();
    for (auto it = graph.Begin(); it != graph.End(); ++it) {
        auto visual = std::make_shared<GraphNodeVisual>();
        GeneRelation::GraphNode* node = it->second;
        visual->node = node;
        if (node->GetSize() >= thumbnailSize) {
            // The thumbnail's data set is made from the node's symbol and the node's key in the
            // graph.
            auto* dataSet = new GeneExpression(nullptr, node->GetSymbol().c_str(), "", it->first, 0, 0.0f);
            visual->thumbnail = std::make_shared<ExpressionThumbnail>(display, model, dataSet);
        }
        visual->label = display->CreateTextBox(250, 1, false, 0);
        visual->label->SetText(node->GetName());
        nodeVisuals.push_back(std::move(visual));
    }
    // The zoom and pan left from the previous graph are dropped.
    zoom = 1.0f;
    panX = 0.0f;
    panY = 0.0f;
    // A new graph opens centred, as the window's last resize placed it.
    CentreGraphDrawingArea(width, height, panX, panY);
}

void GeneRelationGraphRenderer::ClearNodes()
{
    nodeVisuals.clear();
}

void GeneRelationGraphRenderer::OnModelChanged(int event, BrainExpressionModel*, int)
{
    // Only a change of the expression filter asks for a repaint; other model events are ignored.
    if (event == kEventExpressionFilterChanged)
        display->Redraw();
}

void GeneRelationGraphRenderer::OnBuilderStatus(const char* text)
{
    // The context is made current and the display painted directly, so the text appears while the
    // build is still running.
    statusText->SetText(text);
    display->MakeCurrent();
    display->Paint();
}

void GeneRelationGraphRenderer::OnBuilderFinished(GeneRelation::TandrilGraphBuilder*)
{
    // ArrangeLayout may run here and again after OnBuilderGraphCompleted; each run lays the graph
    // out and builds the visuals anew.
    ArrangeLayout();
}

void GeneRelationGraphRenderer::OnBuilderGraphCompleted(GeneRelation::TandrilGraphBuilder*)
{
    ArrangeLayout();
}

void GeneRelationGraphRenderer::ArrangeLayout()
{
    // The status is painted before the layout and cleared after it, so it shows only while the
    // layout runs.
    statusText->SetText("Arranging layout");
    display->MakeCurrent();
    display->Paint();
    graph.Layout();
    // The visuals are rebuilt from the laid-out graph, whose node sizes decide which nodes get
    // thumbnails.
    RebuildNodes();
    statusText->SetText("");
    ready = true;
    display->Redraw();
}

void GeneRelationGraphRenderer::OnBuilderFailed(GeneRelation::TandrilGraphBuilder*, const char*)
{
    // Whatever the graph holds is kept, and ready lets Render draw it; the failure message is not
    // shown.
    builder.reset();
    ready = true;
}
