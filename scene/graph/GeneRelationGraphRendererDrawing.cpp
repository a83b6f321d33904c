/*
 * Draws the graph view. While the builder works, only the centred status box is drawn. Once the
 * graph is ready, the links, spheres, thumbnails and labels are drawn under the shared pan and
 * zoom. The links, and the small spheres behind thumbnails, sit at LinkDepth, behind the plain
 * spheres at depth 0. Labels are drawn after the matrix is popped, at positions scaled by hand, so
 * their text keeps its size under zoom. The tab strip is drawn last when there are several tabs.
 */
#include "scene/graph/GeneRelationGraphRenderer.h"

#include "gl/GLBeginEndScope.h"
#include "gl/GLDisplay.h"
#include "gl/GLSphere.h"
#include "scene/controls/TabControlRenderer.h"
#include "scene/gallery/ExpressionThumbnail.h"
#include "scene/graph/GraphViewGeometry.h"

#include <GL/glew.h>

namespace {

// This is behind the plain spheres at depth 0, so the links pass under the nodes.
constexpr float LinkDepth = -500.0f;

}

void GeneRelationGraphRenderer::Render()
{
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The enable bits are saved so that blending, lighting and the depth-test change made in
    // DrawGraph are undone before the tabs are drawn.
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    if (!ready) {
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        statusText->Draw(static_cast<int>(width * 0.5f - statusText->GetTextWidth() * 0.5f),
                         static_cast<int>(height * 0.5f));
    } else {
        DrawGraph();
    }
    glPopAttrib();
    if (tabs->HasSeveralTabs())
        tabs->Draw(width);
}

void GeneRelationGraphRenderer::DrawGraph()
{
    const float side = GraphDrawingSide(width, height);
    // The status box is drawn in the lower-left corner, outside the pan and zoom.
    statusText->Draw(4, 4);
    glPushMatrix();
    glTranslatef(panX, panY, 0.0f);
    glScalef(zoom, zoom, 1.0f);

    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    // The red 6-pixel square marks the last left or right press in graph coordinates. It starts at
    // -1,-1, so before any press it lies almost entirely outside the view.
    glRectf(markerX - 3.0f, markerY - 3.0f, markerX + 3.0f, markerY + 3.0f);

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.75f, 0.75f, 0.75f, 0.4f);
    {
        GLBeginEndScope links(GL_LINES);
        for (auto it = graph.Begin(); it != graph.End(); ++it) {
            float x, y;
            GraphScreenPosition(it->second->GetPosition(), side, x, y);
            for (auto n = it->second->NeighboursBegin(); n != it->second->NeighboursEnd(); ++n) {
                float nx, ny;
                GraphScreenPosition(n->first->GetPosition(), side, nx, ny);
                glVertex3f(x, y, LinkDepth);
                glVertex3f(nx, ny, LinkDepth);
            }
        }
    }

    const GLSphere sphere(25, 25);
    glEnable(GL_LIGHTING);
    for (const auto& visual : nodeVisuals) {
        const float size = visual->node->GetSize();
        float x, y;
        GraphScreenPosition(visual->node->GetPosition(), side, x, y);
        glColor4f(0.15f, 0.4f, 0.15f, 1.0f);
        if (!visual->thumbnail) {
            sphere.Draw(x, y, 0.0f, size * side * 0.5f);
        } else {
            sphere.Draw(x, y, LinkDepth, 2.5f);
            // The thumbnail is drawn at 1.25 times the node's span, at the angle shared by all
            // nodes, in front of the tiny sphere that marks the node.
            visual->thumbnail->Draw(static_cast<int>(x), static_cast<int>(y), size * side * 1.25f, thumbnailAngle);
        }
    }

    glPopMatrix();
    glDisable(GL_LIGHTING);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Labels are drawn after the pop, and DrawLabel applies the pan and zoom to their anchor only,
    // so the text itself is not scaled.
    for (const auto& visual : nodeVisuals)
        DrawLabel(*visual, side);
}

void GeneRelationGraphRenderer::DrawLabel(GraphNodeVisual& visual, float side)
{
    const GeneRelation::GraphNode& node = *visual.node;
    if (GraphLabelCrowdsNeighbour(node, side))
        return;
    float x, y;
    GraphScreenPosition(node.GetPosition(), side, x, y);
    float nodeHeight = node.GetSize() * side;
    if (visual.thumbnail) {
        // Until its data has come the thumbnail has no height: the label
        // stays under the sphere's place.
        if (int thumbnailHeight = visual.thumbnail->GetHeightForWidth(nodeHeight * 1.25f))
            nodeHeight = static_cast<float>(thumbnailHeight);
    }
    const float labelX = zoom * x + panX;
    // The label is anchored at the node's bottom edge under zoom. For example, x 100, y 200, node
    // height 40, zoom 2 and no pan give 200, 360, and the text is drawn one line below that.
    const float labelY = zoom * (y - nodeHeight * 0.5f) + panY;
    visual.label->Draw(static_cast<int>(labelX - visual.label->GetTextWidth() * 0.5f),
                       static_cast<int>(labelY - visual.label->GetLineHeight()));
}
