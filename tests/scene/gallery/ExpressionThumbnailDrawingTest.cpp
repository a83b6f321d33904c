#include "../../scenelogic/MeshSetFixture.h"

#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "scene/gallery/ExpressionThumbnail.h"
#include "support/OffscreenFramebuffer.h"
#include "support/OffscreenGLDisplay.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

using Rgb = std::vector<int>;

// A thumbnail of a loaded data set of the demo atlas's first space, drawn at
// one pixel a voxel in the middle of a framebuffer twice the volume's size,
// in window coordinates (y up), over black. The test puts the points.
class ThumbnailDrawing : public MeshSetTest
{
protected:
    ThumbnailDrawing()
    {
        model = std::make_unique<BrainExpressionModel>(atlas.get());
        model->SetExpressionFilter(atlas->GetOntology()->CreateFullStructureMask(), false);
        const unsigned* dimensions = Space()->GetDimensions();
        dx = static_cast<int>(dimensions[0]);
        dy = static_cast<int>(dimensions[1]);
        dz = static_cast<int>(dimensions[2]);
        framebuffer = std::make_unique<OffscreenFramebuffer>(2 * dx, 2 * dy);

        auto* dataSet = new GeneExpression();
        dataSet->AddSpace(Space());
        groups = dataSet->GetExpressorGroups(Space());
        const BrainOntology* ontology = atlas->GetOntology();
        groups->resize(static_cast<std::size_t>(ontology->GetStructureCount()));
        for (std::size_t i = 0; i < groups->size(); ++i)
            (*groups)[i].structure = ontology->GetStructureByIndex(static_cast<unsigned>(i));
        thumbnail = std::make_unique<ExpressionThumbnail>(&display, model.get(), dataSet);

        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 2 * dx, 0, 2 * dy, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    ~ThumbnailDrawing() override
    {
        thumbnail.reset();
        model.reset();
    }

    // A point at the centre of voxel column i, row j, in the middle slice.
    Expressor* Add(const std::string& acronym, int i, int j, float density)
    {
        return AddTo(const_cast<BrainStructure*>(Structure(acronym)), i, j, density);
    }

    Expressor* AddTo(const BrainStructure* structure, int i, int j, float density)
    {
        points.push_back({.x = i + 0.5f, .y = j + 0.5f, .z = dz * 0.5f, .density = density, .structure = structure});
        (*groups)[static_cast<std::size_t>(structure->index)].expressors.push_back(&points.back());
        return &points.back();
    }

    // Draws the thumbnail centred in the framebuffer and reads it back.
    void Draw(float angle = 0)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        thumbnail->Draw(dx, dy, static_cast<float>(dx), angle);
        pixels = framebuffer->ReadPixels();
    }

    // The pixel that shows voxel (i, j): the volume's y runs downwards from
    // the picture's top edge.
    Rgb At(int i, int j) const
    {
        const int x = dx - (dx + 1) / 2 + i;
        const int y = (dy + 1) / 2 + dy - j - 1;
        const std::uint32_t p = pixels[static_cast<std::size_t>((2 * dy - 1 - y) * 2 * dx + x)];
        return {static_cast<int>(p & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>((p >> 16) & 0xFF)};
    }

    // The structure's colour dimmed as the thumbnail dims it, times alpha.
    Rgb Shade(const std::string& acronym, float alpha) const
    {
        const BrainStructure* s = Structure(acronym);
        auto channel = [alpha](std::uint8_t byte) { return static_cast<int>(byte / 255.0f * 0.8f * alpha * 255 + 0.5f); };
        return {channel(s->red), channel(s->green), channel(s->blue)};
    }

    static bool Near(const Rgb& a, const Rgb& b)
    {
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(a[c] - b[c]) > 1)
                return false;
        }
        return true;
    }

    std::unique_ptr<BrainExpressionModel> model;
    int dx = 0, dy = 0, dz = 0;
    OffscreenGLDisplay display{64, 64};
    std::unique_ptr<OffscreenFramebuffer> framebuffer;
    std::vector<ExpressorGroup>* groups = nullptr;
    std::deque<Expressor> points;
    std::unique_ptr<ExpressionThumbnail> thumbnail;
    std::vector<std::uint32_t> pixels;
};

const Rgb kBlack{0, 0, 0};

TEST_F(ThumbnailDrawing, DensityDecidesWhetherAndHowStronglyAPointShows)
{
    Add("MO1-3", 2, 2, 0.0999f);
    Add("MO1-3", 4, 2, 0.1f);
    Add("MO1-3", 6, 2, 0.2f);
    Add("MO1-3", 8, 2, 0.11f);
    Add("MO1-3", 10, 2, 1000.0f);
    Draw();
    EXPECT_EQ(At(2, 2), kBlack);
    EXPECT_EQ(At(4, 2), kBlack);
    EXPECT_PRED2(Near, At(6, 2), Shade("MO1-3", 1));
    EXPECT_PRED2(Near, At(8, 2), Shade("MO1-3", 0.01f / 0.3f * 8.5f));
    EXPECT_PRED2(Near, At(10, 2), Shade("MO1-3", 1));
}

TEST_F(ThumbnailDrawing, StructuresWithoutAnAnnotationIdAreNeverDrawn)
{
    // In the filter like any structure, but with no label in the annotation.
    BrainStructure unlabelled = *Structure("SS1-3");
    unlabelled.annotationId = 0;
    AddTo(&unlabelled, 3, 3, 1.0f);
    (*groups)[static_cast<std::size_t>(unlabelled.index)].structure = &unlabelled;
    Add("MO1-3", 5, 3, 1.0f);
    Draw();
    EXPECT_EQ(At(3, 3), kBlack);
    EXPECT_PRED2(Near, At(5, 3), Shade("MO1-3", 1));
}

TEST_F(ThumbnailDrawing, GroupsPastTheOntologysStructuresGetNoList)
{
    // The lists are counted by structures: a data set with more groups than
    // that must not compile or call names past its block.
    groups->resize(groups->size() + 2);
    ExpressorGroup& extra = groups->back();
    extra.structure = Structure("MO1-3");
    points.push_back({.x = 3.5f, .y = 6.5f, .z = dz * 0.5f, .density = 1.0f, .structure = extra.structure});
    extra.expressors.push_back(&points.back());
    Add("SS1-3", 5, 6, 1.0f);
    Draw();
    EXPECT_EQ(At(3, 6), kBlack);
    EXPECT_PRED2(Near, At(5, 6), Shade("SS1-3", 1));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ThumbnailDrawing, TheFilterChangesWhatShowsWithoutRecompilingThePoints)
{
    Expressor* motor = Add("MO1-3", 2, 4, 1.0f);
    Add("SS1-3", 6, 4, 1.0f);
    Draw();
    EXPECT_PRED2(Near, At(2, 4), Shade("MO1-3", 1));
    EXPECT_PRED2(Near, At(6, 4), Shade("SS1-3", 1));

    // Compiled once: a point changed afterwards still shows as it was.
    motor->density = 0;
    model->SetExpressionFilter(StructureMask(), false);
    Draw();
    EXPECT_EQ(At(2, 4), kBlack);
    EXPECT_EQ(At(6, 4), kBlack);

    model->SetExpressionFilter(Structure("MO1-3")->selfMask, false);
    Draw();
    EXPECT_PRED2(Near, At(2, 4), Shade("MO1-3", 1));
    EXPECT_EQ(At(6, 4), kBlack);
}

TEST_F(ThumbnailDrawing, ANewDataSetIsCompiledAfresh)
{
    Add("MO1-3", 2, 7, 1.0f);
    Draw();
    ASSERT_PRED2(Near, At(2, 7), Shade("MO1-3", 1));

    auto* next = new GeneExpression();
    next->AddSpace(Space());
    std::vector<ExpressorGroup>& nextGroups = *next->GetExpressorGroups(Space());
    nextGroups = *groups;
    for (ExpressorGroup& group : nextGroups)
        group.expressors.clear();
    points.push_back({.x = 6.5f, .y = 7.5f, .z = dz * 0.5f, .density = 1.0f, .structure = Structure("SS1-3")});
    nextGroups[static_cast<std::size_t>(Structure("SS1-3")->index)].expressors.push_back(&points.back());
    thumbnail->SetDataSet(next);
    Draw();
    EXPECT_EQ(At(2, 7), kBlack);
    EXPECT_PRED2(Near, At(6, 7), Shade("SS1-3", 1));
}

TEST_F(ThumbnailDrawing, TheCloudTurnsAboutTheVerticalThroughTheVolumesCentre)
{
    Add("MO1-3", 1, 5, 1.0f);
    Draw(180);
    EXPECT_EQ(At(1, 5), kBlack);
    EXPECT_PRED2(Near, At(dx - 2, 5), Shade("MO1-3", 1));
}

}
