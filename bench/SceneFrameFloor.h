/*
 * Reads everything the frame shows while the scene's context is current, and only then makes its
 * own context current to build matching state there. Matrices are captured into arrays once, so
 * Draw only loads them. The constructor, Draw and the destructor all issue GL calls, so each needs
 * the right context: the constructor and the destructor switch to the floor's context and then
 * return to the program's, while Draw relies on its caller. Plane textures travel as CPU copies
 * between the two contexts, and the meshes and glyphs go into one LitTriangleBuffer each.
 */
#pragma once

// The floor of an atlas window's scene frame: a minimal program in its own
// context that draws the frame's pixels, without the overlays. It takes from
// the drawn scene only what the frame shows: the section planes' textures
// (read back texel for texel), the shown meshes' triangles in their colours,
// the expression layers' glyph triangles as the layers send them, the view's
// viewport and transforms, and the lights the frame ends with. It then sets
// its state once and draws each frame from three buffers: the planes (a
// textured quad and an outline each), the glyphs and the meshes (lit
// triangles of many colours, one indexed draw each).

#include "FixedLighting.h"
#include "FloorGLContext.h"
#include "LitTriangleBuffer.h"
#include "RecordingExpressorPainter.h"
#include "SceneFrameScene.h"
#include "StaticBuffer.h"

#include "atlas/AtlasSpace.h"
#include "data/BrainExpressionModel.h"
#include "gl/GLTriangleMesh.h"
#include "scene/layers/BrainMeshSet.h"
#include "scene/layers/ClipPlaneEquations.h"
#include "scene/layers/ExpressionRenderer.h"
#include "scene/layers/GLExpressorPainter.h"
#include "scene/layers/LayerJitter.h"
#include "scene/layers/MPRRenderer.h"
#include "scene/layers/SliceTexels.h"
#include "scene/layers/StructureMeshEntry.h"
#include "scene/space/BrainSceneView.h"

#include <GL/glew.h>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace bench {

class SceneFrameFloor
{
public:
    // The scene has drawn a frame; its context is current, and is again
    // afterwards.
    SceneFrameFloor(SceneFrameScene& scene, int width, int height) : context(width, height)
    {
        BrainSceneView* view = scene.GetRenderer()->GetViews().front().get();
        // Only a single view can be reproduced, and any other count throws.
        if (scene.GetRenderer()->GetViews().size() != 1)
            throw std::runtime_error("The scene floor draws one view.");
        // The lighting is captured here in the scene's context and applied later in the floor's
        // context.
        const FixedLighting lighting = FixedLighting::Read();
        // The depth test compares in the same direction as the scene's does.
        GLint depthFunction = GL_LESS;
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
        // Every read from the scene happens before MakeCurrent, because glGetTexImage and the
        // other GL queries act on the scene's context.
        std::vector<Plane> planeSources = ReadPlanes(scene.GetModel(), view);
        std::vector<LitVertex> meshVertices;
        std::vector<std::uint32_t> meshIndices;
        MeshTriangles(scene.GetModel(), view, meshVertices, meshIndices);
        const RecordingExpressorPainter::Triangles glyphTriangles = GlyphTriangles(view);
        const ClipPlaneEquations clip = ClipPlanes(scene.GetModel(), view->GetAtlasSpace());

        context.MakeCurrent();
        // The view's viewport and model transform are applied in the floor's context, and the
        // resulting modelview becomes sceneMatrix, under which the meshes are drawn.
        view->ApplyViewport();
        lighting.Apply();
        view->ApplyModelTransform();
        glGetFloatv(GL_MODELVIEW_MATRIX, sceneMatrix.data());
        // glClipPlane transforms each equation by the modelview current at the call, which fixes
        // the planes in scene-matrix space. Draw enables them only around the glyphs and the
        // meshes.
        for (int i = 0; i < clip.count; ++i)
            glClipPlane(GL_CLIP_PLANE0 + static_cast<GLenum>(i), clip.planes[i].coefficients.data());
        clipPlaneCount = clip.count;
        // The push and pop leave the modelview at sceneMatrix, while planeMatrix becomes scene
        // times scale.
        glPushMatrix();
        const std::array<float, 3> scale = SectionScale(view->GetAtlasSpace());
        glScalef(scale[0], scale[1], scale[2]);
        glGetFloatv(GL_MODELVIEW_MATRIX, planeMatrix.data());
        glPopMatrix();
        glPushMatrix();
        // glyphMatrix is the scene matrix followed by the jitter cycle's translation.
        const Vector3 shift = LayerJitterCycle(false).Translation();
        glTranslatef(shift.x, shift.y, shift.z);
        glGetFloatv(GL_MODELVIEW_MATRIX, glyphMatrix.data());
        glPopMatrix();
        glDepthFunc(static_cast<GLenum>(depthFunction));
        glEnable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 0);
        // Uploads the plane textures and the interleaved plane vertices in the floor's context.
        MakePlanes(planeSources);
        meshes = std::make_unique<LitTriangleBuffer>(meshVertices, meshIndices);
        glyphs = std::make_unique<LitTriangleBuffer>(glyphTriangles.vertices, glyphTriangles.indices);
        FloorGLContext::ReturnToProgram();
    }

    ~SceneFrameFloor()
    {
        // GL names must be deleted in the context that owns them. The buffers are therefore reset
        // here, before ReturnToProgram, so their destructors also run with the floor's context
        // current.
        context.MakeCurrent();
        glDeleteBuffers(1, &planeBuffer);
        for (const Plane& plane : planes)
            glDeleteTextures(1, &plane.texture);
        meshes.reset();
        glyphs.reset();
        FloorGLContext::ReturnToProgram();
    }

    SceneFrameFloor(const SceneFrameFloor&) = delete;
    SceneFrameFloor& operator=(const SceneFrameFloor&) = delete;

    // Needs the floor's context current.
    void Draw()
    {
        // Draws the planes unlit and unclipped, then the glyphs and meshes lit and clipped, in
        // that order.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadMatrixf(planeMatrix.data());
        glDisable(GL_LIGHTING);
        glBindBuffer(GL_ARRAY_BUFFER, planeBuffer);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        // Each vertex interleaves five floats, s and t followed by x, y and z: a 20-byte stride
        // with the position 8 bytes in.
        glTexCoordPointer(2, GL_FLOAT, 5 * sizeof(float), nullptr);
        glVertexPointer(3, GL_FLOAT, 5 * sizeof(float), reinterpret_cast<const void*>(2 * sizeof(float)));
        // Each outline goes before the next plane, as the frame draws them:
        // where they meet at equal depth the later one shows.
        for (std::size_t i = 0; i < planes.size(); ++i) {
            // Each plane owns 8 vertices, the 4 quad corners followed by the 4 outline corners.
            // Plane 2, for example, uses quad vertices 16–19 and outline vertices 20–23.
            const auto first = static_cast<GLint>(8 * i);
            // White leaves the texels unchanged under the default modulate texture environment.
            glColor4f(1, 1, 1, 1);
            glBindTexture(GL_TEXTURE_2D, planes[i].texture);
            glEnable(GL_TEXTURE_2D);
            glDrawArrays(GL_QUADS, first, 4);
            glDisable(GL_TEXTURE_2D);
            glColor4f(0.25f, 0.25f, 0.25f, 1);
            glDrawArrays(GL_LINE_LOOP, first + 4, 4);
        }
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, 0);

        glLoadMatrixf(glyphMatrix.data());
        for (int i = 0; i < clipPlaneCount; ++i)
            glEnable(GL_CLIP_PLANE0 + static_cast<GLenum>(i));
        glEnable(GL_LIGHTING);
        glyphs->Draw();
        glLoadMatrixf(sceneMatrix.data());
        meshes->Draw();
        for (int i = 0; i < clipPlaneCount; ++i)
            glDisable(GL_CLIP_PLANE0 + static_cast<GLenum>(i));
        // glFinish makes a timed Draw include the GPU's completion of the frame.
        glFinish();
    }

    FloorGLContext& Context() { return context; }
    // `meshes` and `glyphs` are always set once the constructor returns.
    GLsizei MeshTriangleCount() const { return meshes->Triangles(); }
    GLsizei GlyphTriangleCount() const { return glyphs->Triangles(); }

private:
    // One section plane: its texture as the frame's holds it and its corners.
    struct Plane
    {
        // The axis normal to the plane, which is 0, 1 or 2.
        int axis = 0;
        // Position along the axis in tissue voxels: a plane position of 0.5 on a 456-voxel axis
        // gives 228.
        float depth = 0;
        // width and height are the image's extent in texels. textureWidth and textureHeight are
        // the allocated texture, which may be larger.
        float width = 0;
        float height = 0;
        GLsizei textureWidth = 0;
        GLsizei textureHeight = 0;
        GLint filter = GL_LINEAR;
        // The CPU copy carried between contexts, emptied once it is uploaded.
        std::vector<std::uint8_t> texels;
        GLuint texture = 0;
    };

    static std::array<float, 3> SectionScale(const AtlasSpace* space)
    {
        // Converts tissue voxels to view voxels: a tissue spacing of 10 over a view spacing of 25
        // scales by 0.4.
        const float* tissue = space->GetTissueVolumeSpacing();
        const float* viewSpacing = space->GetViewVolumeSpacing();
        return {tissue[0] / viewSpacing[0], tissue[1] / viewSpacing[1], tissue[2] / viewSpacing[2]};
    }

    // Puts `depth` on the normal axis and (a, b) on the two in-plane axes that SliceAxes gives.
    static std::array<float, 3> InPlane(int axis, float depth, float a, float b)
    {
        int u, v;
        SliceAxes(axis, &u, &v);
        std::array<float, 3> p{};
        p[static_cast<std::size_t>(axis)] = depth;
        p[static_cast<std::size_t>(u)] = a;
        p[static_cast<std::size_t>(v)] = b;
        return p;
    }

    // The shown planes in the frame's order, their textures read back.
    static std::vector<Plane> ReadPlanes(BrainExpressionModel* model, BrainSceneView* view)
    {
        std::vector<Plane> result;
        const unsigned* n = view->GetAtlasSpace()->GetTissueVolumeDimensions();
        for (int axis : {1, 0, 2}) {
            // Hidden planes are skipped, so an index into the result does not equal the axis.
            if (!model->IsMprPlaneVisible(axis))
                continue;
            const GLTexture& texture = view->GetSlices()->GetTexture(axis);
            Plane plane;
            plane.axis = axis;
            plane.depth = model->GetMprPlanePosition(axis) * static_cast<float>(n[axis]);
            plane.width = static_cast<float>(texture.width);
            plane.height = static_cast<float>(texture.height);
            plane.textureWidth = texture.textureWidth;
            plane.textureHeight = texture.textureHeight;
            plane.filter = texture.filter;
            // Four bytes per BGRA texel make every row a multiple of 4 bytes, so a pack alignment
            // of 4 adds no padding.
            plane.texels.resize(static_cast<std::size_t>(texture.textureWidth) * texture.textureHeight * 4);
            glBindTexture(GL_TEXTURE_2D, texture.id.Get());
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, plane.texels.data());
            result.push_back(std::move(plane));
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        return result;
    }

    void MakePlanes(std::vector<Plane> sources)
    {
        std::vector<float> data;
        for (Plane& plane : sources) {
            glGenTextures(1, &plane.texture);
            glBindTexture(GL_TEXTURE_2D, plane.texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, plane.filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, plane.filter);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            // Uploads in the same BGRA order that ReadPlanes read back.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, plane.textureWidth, plane.textureHeight, 0, GL_BGRA,
                         GL_UNSIGNED_BYTE, plane.texels.data());
            plane.texels = {};
            // s and t clip the quad to the used part of the texture: a width of 456 in a 512-texel
            // texture gives s ≈ 0.89.
            const float s = plane.width / static_cast<float>(plane.textureWidth);
            const float t = plane.height / static_cast<float>(plane.textureHeight);
            const float w = plane.width;
            const float h = plane.height;
            // The first four corners are the textured quad. The last four are the untextured
            // outline, half a unit outside the image on every side.
            const std::array<std::array<float, 4>, 8> corners = {{{0, 0, 0, 0},
                                                                  {s, 0, w, 0},
                                                                  {s, t, w, h},
                                                                  {0, t, 0, h},
                                                                  {0, 0, -0.5f, -0.5f},
                                                                  {0, 0, w + 0.5f, -0.5f},
                                                                  {0, 0, w + 0.5f, h + 0.5f},
                                                                  {0, 0, -0.5f, h + 0.5f}}};
            for (const auto& corner : corners) {
                const std::array<float, 3> p = InPlane(plane.axis, plane.depth, corner[2], corner[3]);
                data.insert(data.end(), {corner[0], corner[1], p[0], p[1], p[2]});
            }
            planes.push_back(std::move(plane));
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        // All planes share one buffer, 40 floats each.
        planeBuffer = MakeStaticBuffer(GL_ARRAY_BUFFER, data);
    }

    // Every strip triangle of the shown meshes, with its winding, in the
    // colour the mesh set gives it (no structure is highlighted).
    static void MeshTriangles(BrainExpressionModel* model, BrainSceneView* view, std::vector<LitVertex>& vertices,
                              std::vector<std::uint32_t>& indices)
    {
        // Only display style 0 without a highlight is reproduced, and anything else throws.
        if (model->GetMeshDisplayStyle() != 0 || model->GetHighlightedStructure())
            throw std::runtime_error("The scene floor draws opaque meshes without a highlight.");
        auto* set = dynamic_cast<BrainMeshSet*>(view->GetAtlasSpace()->GetMeshSet());
        const StructureMask& shown = model->GetAtlasStructures();
        for (const StructureMeshEntry& entry : set->GetEntries()) {
            // Structures outside the shown mask are skipped.
            if (!entry.structure->selfMask.Intersects(shown))
                continue;
            if (entry.object)
                throw std::runtime_error("The scene floor draws triangle meshes only.");
            // Entries with no triangle mesh or no display list contribute nothing.
            if (!entry.triangleMesh || entry.displayList.Get() == 0)
                continue;
            const std::array<float, 4> colour = {0.7f * entry.color[0], 0.7f * entry.color[1],
                                                 0.7f * entry.color[2], 0.25f};
            // base offsets each mesh's indices: after 300 earlier vertices, local index 5 becomes
            // 305.
            const auto base = static_cast<std::uint32_t>(vertices.size());
            for (const TriangleMeshVertex& vertex : entry.triangleMesh->GetVertices())
                vertices.push_back({{vertex.normal.x, vertex.normal.y, vertex.normal.z},
                                    colour,
                                    {vertex.position.x, vertex.position.y, vertex.position.z}});
            ForEachStripTriangle(entry.triangleMesh->GetStrips(), [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
                indices.insert(indices.end(), {base + a, base + b, base + c});
            });
        }
    }

    // What the view's expression layers send, taken by drawing each once
    // through a recording painter; each gets a GL painter again after.
    static RecordingExpressorPainter::Triangles GlyphTriangles(BrainSceneView* view)
    {
        // More than one layer throws. With none, the result is empty.
        if (view->GetExpressionLayers().size() > 1)
            throw std::runtime_error("The scene floor draws one expression layer.");
        RecordingExpressorPainter::Triangles triangles;
        for (const auto& [dataSet, layer] : view->GetExpressionLayers()) {
            auto recorder = std::make_unique<RecordingExpressorPainter>();
            RecordingExpressorPainter* recording = recorder.get();
            // The layer takes ownership of the recorder, so the raw pointer is kept to read what
            // it recorded. The copy is made before SetPainter replaces it.
            layer->SetPainter(std::move(recorder));
            layer->Draw(false, 0);
            triangles = recording->Called();
            layer->SetPainter(std::make_unique<GLExpressorPainter>());
        }
        return triangles;
    }

    static ClipPlaneEquations ClipPlanes(BrainExpressionModel* model, AtlasSpace* space)
    {
        float lower[3];
        float upper[3];
        for (int axis = 0; axis < 3; ++axis) {
            // `true` asks for the lower cutting plane of each axis and `false` for the upper.
            lower[axis] = model->GetCuttingPlane(axis, true);
            upper[axis] = model->GetCuttingPlane(axis, false);
        }
        return ComputeClipPlaneEquations(lower, upper, space->GetDimensions());
    }

    FloorGLContext context;
    // Captured once by the constructor and loaded by each Draw.
    std::array<float, 16> sceneMatrix{};
    std::array<float, 16> planeMatrix{};
    std::array<float, 16> glyphMatrix{};
    // The number of clip planes specified, which is exactly the number Draw enables and disables.
    int clipPlaneCount = 0;
    std::vector<Plane> planes;
    // Zero until MakePlanes creates the buffer.
    GLuint planeBuffer = 0;
    std::unique_ptr<LitTriangleBuffer> meshes;
    std::unique_ptr<LitTriangleBuffer> glyphs;
};

}
