/*
 * Rebuilds, from a graph view that has just drawn a frame, the marker, links and node spheres of
 * that frame, and redraws them in a context of its own. The constructor first reads the
 * projection, lights and model-view still current from the view's frame. It then turns every node
 * and link into screen positions. Next it makes its own context current, applies that state once,
 * uploads one flat buffer and one lit triangle buffer, and switches back to the program's context.
 * Draw replays the marker quad, the links and the spheres in that order, changing only blending
 * and lighting between them, and needs the floor's context current. The destructor switches to
 * that context again to free both buffers.
 */
#pragma once

// The floor of a graph tab's frame: a minimal program in its own context
// that draws what the graph view shows, the marker, the links and the nodes'
// spheres, from one buffer per kind (flat lines and quad, lit triangles),
// with the view's pan and zoom and the lights the frame ends with, its state
// set once.

#include "FixedLighting.h"
#include "FloorGLContext.h"
#include "LitTriangleBuffer.h"
#include "StaticBuffer.h"
#include "WindowProjection.h"

#include "data/GraphNode.h"
#include "gl/GLSphere.h"
#include "scene/graph/GeneRelationGraphRenderer.h"
#include "scene/graph/GraphViewGeometry.h"

#include <GL/glew.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace bench {

class GraphViewFrameFloor
{
public:
    // The view has drawn a frame; the program's context is current, and is
    // again afterwards.
    GraphViewFrameFloor(GeneRelationGraphRenderer* view, int width, int height) : context(width, height)
    {
        // Read before the floor's context is made current, because they belong to the context the
        // view has just drawn in.
        const WindowProjection projection = WindowProjection::Read();
        const FixedLighting lighting = FixedLighting::Read();
        std::array<float, 16> modelView{};
        glGetFloatv(GL_MODELVIEW_MATRIX, modelView.data());

        const float side = GraphDrawingSide(width, height);
        const float markerX = view->GetMarkerX();
        const float markerY = view->GetMarkerY();
        // The marker is a 6 by 6 square at depth 0. Its four corners open the flat buffer, and
        // Draw draws them as the one quad.
        std::vector<float> flat = {markerX - 3, markerY - 3, 0, markerX + 3, markerY - 3, 0,
                                   markerX + 3, markerY + 3, 0, markerX - 3, markerY + 3, 0};
        GeneRelation::RelationGraph& graph = view->GetGraph();
        for (auto it = graph.Begin(); it != graph.End(); ++it) {
            float x, y;
            GraphScreenPosition(it->second->GetPosition(), side, x, y);
            // Adds one line for each entry in the node's neighbour list, at the depth shared with
            // the thumbnail spheres.
            for (auto n = it->second->NeighboursBegin(); n != it->second->NeighboursEnd(); ++n) {
                float nx, ny;
                GraphScreenPosition(n->first->GetPosition(), side, nx, ny);
                flat.insert(flat.end(), {x, y, kLinkDepth, nx, ny, kLinkDepth});
            }
        }
        // Leaves out the marker's four vertices. For example, 3 neighbour entries give 4 + 6 = 10
        // vertices, so lineVertices is 6.
        lineVertices = static_cast<GLsizei>(flat.size() / 3) - 4;

        std::vector<LitVertex> vertices;
        std::vector<std::uint32_t> indices;
        const GLSphere sphere(25, 25);
        for (const auto& visual : view->GetNodeVisuals()) {
            float x, y;
            GraphScreenPosition(visual->node->GetPosition(), side, x, y);
            // A node with a thumbnail gets a fixed 2.5 radius sphere at link depth. Any other node
            // gets a sphere at depth 0, sized by its node size times half the drawing side.
            if (visual->thumbnail)
                AddSphere(sphere, x, y, kLinkDepth, 2.5f, vertices, indices);
            else
                AddSphere(sphere, x, y, 0.0f, visual->node->GetSize() * side * 0.5f, vertices, indices);
        }

        // From here on, all state goes into the floor's context, and it is set only once because
        // Draw never touches the projection, lights or matrices.
        context.MakeCurrent();
        projection.Apply();
        lighting.Apply();
        glLoadMatrixf(modelView.data());
        // The pan and zoom are applied on top of the frame's model-view, and the zoom scales only
        // x and y.
        glTranslatef(view->GetPanX(), view->GetPanY(), 0.0f);
        glScalef(view->GetZoom(), view->GetZoom(), 1.0f);
        glEnable(GL_BLEND);
        flatBuffer = MakeStaticBuffer(GL_ARRAY_BUFFER, flat);
        spheres = std::make_unique<LitTriangleBuffer>(vertices, indices);
        // Hands the program back its own context, as the constructor promises.
        FloorGLContext::ReturnToProgram();
    }

    // The buffers belong to the floor's context, so it must be current while they are freed.
    // Resetting spheres here does its deletion now rather than later, after the context member is
    // gone.
    ~GraphViewFrameFloor()
    {
        context.MakeCurrent();
        glDeleteBuffers(1, &flatBuffer);
        spheres.reset();
        FloorGLContext::ReturnToProgram();
    }

    GraphViewFrameFloor(const GraphViewFrameFloor&) = delete;
    GraphViewFrameFloor& operator=(const GraphViewFrameFloor&) = delete;

    // Needs the floor's context current.
    void Draw()
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Lighting stays off for the flat marker and links, and is switched back on only for the
        // lit spheres.
        glDisable(GL_LIGHTING);
        glBindBuffer(GL_ARRAY_BUFFER, flatBuffer);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 3 * sizeof(float), nullptr);
        // With alpha 1, this blend writes pure red over whatever lies beneath. The links then
        // blend over it at 0.4 alpha.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1, 0, 0, 1);
        glDrawArrays(GL_QUADS, 0, 4);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(0.75f, 0.75f, 0.75f, 0.4f);
        // Starts past the marker's four vertices.
        glDrawArrays(GL_LINES, 4, lineVertices);
        glDisableClientState(GL_VERTEX_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnable(GL_LIGHTING);
        spheres->Draw();
        // Waits until the frame is fully drawn, so a timed call includes the rasterising and not
        // just the queuing of commands.
        glFinish();
    }

    FloorGLContext& Context() { return context; }
    GLsizei Triangles() const { return spheres->Triangles(); }
    // Each line takes two vertices.
    GLsizei Lines() const { return lineVertices / 2; }

private:
    // The depth for links and thumbnail spheres, while other spheres sit at 0.
    static constexpr float kLinkDepth = -500.0f;

    // The sphere's caps and body as the triangles its fans and quad strip
    // are cut into, each vertex at position * radius + centre.
    static void AddSphere(const GLSphere& sphere, float x, float y, float z, float radius,
                          std::vector<LitVertex>& vertices, std::vector<std::uint32_t>& indices)
    {
        // Appends one part's vertices in a single green colour and returns the index of the first
        // one, which the part's indices are offset by.
        auto add = [&](const std::vector<GLSphere::Vertex>& part) {
            const auto base = static_cast<std::uint32_t>(vertices.size());
            for (const GLSphere::Vertex& v : part)
                vertices.push_back({{v.normal[0], v.normal[1], v.normal[2]},
                                    {0.15f, 0.4f, 0.15f, 1.0f},
                                    {v.position[0] * radius + x, v.position[1] * radius + y,
                                     v.position[2] * radius + z}});
            return base;
        };
        for (const std::vector<GLSphere::Vertex>* cap : {&sphere.TopCap(), &sphere.BottomCap()}) {
            const std::uint32_t base = add(*cap);
            // Fans out from the cap's first vertex. For example, a cap of 5 vertices gives the
            // triangles (0,1,2), (0,2,3) and (0,3,4).
            for (std::uint32_t i = 1; i + 1 < cap->size(); ++i)
                indices.insert(indices.end(), {base, base + i, base + i + 1});
        }
        const std::uint32_t base = add(sphere.Body());
        // Each step of two vertices through the strip makes two triangles. For example, a body of
        // 6 vertices runs i = 0 and 2, giving 4 triangles.
        for (std::uint32_t i = 0; i + 3 < sphere.Body().size(); i += 2)
            indices.insert(indices.end(), {base + i + 2, base + i, base + i + 3, base + i, base + i + 1, base + i + 3});
    }

    FloorGLContext context;
    GLuint flatBuffer = 0;
    GLsizei lineVertices = 0;
    std::unique_ptr<LitTriangleBuffer> spheres;
};

}
