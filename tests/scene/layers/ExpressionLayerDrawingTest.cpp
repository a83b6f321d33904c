/*
 * Drawing tests for two expression layers: an ExpressionRenderer over points added through the
 * ExpressionLayerTest base, and a ColoredMeshExpressionRenderer given a mesh that only records GL
 * state. LayerDrawing sets up an unlit 16-pixel orthographic view, one unit a pixel, and Rgb reads
 * one pixel back for comparison. The tests check that a drawn colour is reused until Invalidate,
 * that an interacting draw follows the model at once, and how the translucent style changes
 * selection, blending and depth writes.
 */
#include "../../scenelogic/layers/ExpressionLayerFixture.h"

#include "atlas/BrainOntology.h"
#include "core/UserPreferences.h"
#include "gl/GLVertexColoredMesh.h"
#include "scene/layers/ColoredMeshExpressionRenderer.h"
#include "scene/layers/ExpressionRenderer.h"

#include "support/OffscreenFramebuffer.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Looks down z at 0 .. 16 in x and y, one unit a pixel, unlit.
class LayerDrawing : public ExpressionLayerTest
{
protected:
    LayerDrawing()
    {
        // Lighting, depth test and blending are off so each point's colour reaches its pixel
        // unchanged. Depth writes are turned back on so Clear also clears depth, since glClear
        // honours the depth mask.
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 16, 0, 16, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        Clear();
    }

    static void Clear()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Red, green and blue of the pixel whose centre is (x + 0.5, y + 0.5).
    std::vector<int> Rgb(int x, int y) const
    {
        // The flip takes the first row of ReadPixels as the top of the view, so pixel (4, 4) is
        // element (15 - 4) * 16 + 4 = 180.
        std::uint32_t p = framebuffer.ReadPixels()[static_cast<std::size_t>((15 - y) * 16 + x)];
        return {static_cast<int>(p & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>((p >> 16) & 0xFF)};
    }

    // Within one step of rounding per channel.
    static bool Near(const std::vector<int>& a, const std::vector<int>& b)
    {
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(a[c] - b[c]) > 1)
                return false;
        }
        return true;
    }

    OffscreenFramebuffer framebuffer{16, 16};
};

TEST_F(LayerDrawing, CompiledListsKeepTheirColourUntilInvalidated)
{
    AddPoint("MO1-3", 4.5f, 4.5f, 0, 255, 1000);
    AddPoint("SS1-3", 10.5f, 10.5f, 0, 255, 1000);
    StructureMask filter = atlas->GetOntology()->CreateFullStructureMask();
    filter.Merge(Structure("SS1-3")->selfMask, false);
    // Filtering SS1-3 out leaves pixel (10, 10) black in the first draw.
    model->SetExpressionFilter(filter, false);

    ExpressionRenderer layer(scene.get(), &dataSet, false);
    layer.Draw(false, 0);
    EXPECT_PRED2(Near, Rgb(4, 4), (std::vector<int>{255, 128, 64}));
    EXPECT_EQ(Rgb(10, 10), (std::vector<int>{0, 0, 0}));

    // The new colour is expected not to show until Invalidate, because the first draw's result is
    // reused.
    dataSet.SetColor(0, 1, 0);
    Clear();
    layer.Draw(false, 0);
    EXPECT_PRED2(Near, Rgb(4, 4), (std::vector<int>{255, 128, 64}));

    layer.Invalidate();
    Clear();
    layer.Draw(false, 0);
    EXPECT_EQ(Rgb(4, 4), (std::vector<int>{0, 255, 0}));

    // Dragging draws at once, with what the model says now.
    model->SetExpressionFilter(atlas->GetOntology()->CreateFullStructureMask(), false);
    model->SetInteracting(true);
    Clear();
    layer.Draw(false, 0);
    // With the filter opened and no Invalidate, SS1-3's point shows at once, already in the new
    // green.
    EXPECT_EQ(Rgb(10, 10), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LayerDrawing, ProjectionCubesAndLinesDrawOutsideAnyBatch)
{
    dataSet.projection = true;
    StreamLinePoints points(2);
    points[0].position = {2, 2, 0};
    points[1].position = {14, 2, 0};
    StreamLine line(points);
    AddPoint("MO1-3", 8.5f, 8.5f, 0, 255, 1000);
    Group("MO1-3").streamLines = {&line};
    UserPreferences::Instance()->SetFasterLowerQualityExpressorDrawing(true);

    ExpressionRenderer layer(scene.get(), &dataSet, false);
    layer.Draw(false, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // (8, 8) is where the point's cube lies, and (8, 2) lies on the stream line from (2, 2) to
    // (14, 2).
    EXPECT_NE(Rgb(8, 8), (std::vector<int>{0, 0, 0}));
    EXPECT_NE(Rgb(8, 2), (std::vector<int>{0, 0, 0}));
}

// Notes the state the layer draws its surface in.
class WatchedMesh : public GLVertexColoredMesh
{
public:
    using GLVertexColoredMesh::GLVertexColoredMesh;

    void DrawMesh(const BrainStructure*, bool selectionPass, int, bool immediate) override
    {
        GLboolean depthWrites = GL_TRUE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        draws.push_back({selectionPass, immediate, depthWrites == GL_TRUE, glIsEnabled(GL_BLEND) == GL_TRUE});
    }

    struct Draw
    {
        bool selectionPass, immediate, depthWrites, blend;
        // The defaulted comparison lets EXPECT_EQ compare whole vectors of records.
        bool operator==(const Draw&) const = default;
    };
    std::vector<Draw> draws;
};

TEST_F(LayerDrawing, TranslucentSurfacesSkipSelectionAndWriteNoDepth)
{
    ColoredMeshExpressionRenderer layer(scene.get(), &dataSet);
    auto mesh = std::make_shared<WatchedMesh>(atlas->GetOntology());
    layer.GetMeshes().push_back(mesh);

    layer.Draw(true, 0);
    model->SetInteracting(true);
    layer.Draw(false, 0);
    model->SetInteracting(false);
    model->SetMeshDisplayStyle(1, false);
    layer.Draw(true, 0);
    layer.Draw(false, 0);
    using D = WatchedMesh::Draw;
    // Four draws give three records. Under display style 1 the selection draw records nothing, and
    // the normal draw runs with blending on and depth writes off. Interacting shows as the
    // immediate flag.
    EXPECT_EQ(mesh->draws, (std::vector<D>{{true, false, true, false}, {false, true, true, false},
                                           {false, false, false, true}}));
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    // Afterwards, depth writes and blending are expected back as they were before the draws.
    EXPECT_EQ(depthWrites, GL_TRUE);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

}
