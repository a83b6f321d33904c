#pragma once

// The floor of a gene-gallery frame: a minimal program in its own context
// that draws what the gallery's cells show, every thumbnail's points in the
// colours and fades the cells give them, from one buffer, each cloud turned
// by the gallery's angle in its own cell. Its state is set once; each frame
// turns the clouds a step on, as the gallery's timer does.

#include "FloorGLContext.h"
#include "StaticBuffer.h"
#include "WindowProjection.h"

#include "atlas/AtlasSpace.h"
#include "atlas/BrainStructure.h"
#include "data/BrainExpressionModel.h"
#include "data/ExpressorGroup.h"
#include "data/GeneExpression.h"
#include "scene/gallery/BrainThumbnailRenderer.h"
#include "scene/gallery/ExpressionThumbnailRenderer.h"
#include "scene/gallery/ThumbnailCellLayout.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <vector>

namespace bench {

class GalleryFrameFloor
{
public:
    // The gallery has drawn a frame; its context is current, and is again
    // afterwards.
    GalleryFrameFloor(BrainThumbnailRenderer* gallery, BrainExpressionModel* model, int width, int height)
        : context(width, height), angle(gallery->GetAngle())
    {
        const WindowProjection projection = WindowProjection::Read();
        std::vector<Point> points;
        for (int i = 0; i < BrainThumbnailRenderer::CellCount; ++i) {
            ExpressionThumbnailRenderer* cell = gallery->GetCell(i);
            if (!cell->IsLoaded())
                break;
            GeneExpression* dataSet = cell->GetDataSet();
            if (!dataSet || !dataSet->loaded || !dataSet->GetSpace(0))
                continue;
            Cloud cloud;
            cloud.first = static_cast<GLint>(points.size());
            AddPoints(*dataSet, model->GetExpressionFilter(), points);
            cloud.count = static_cast<GLsizei>(points.size()) - cloud.first;
            const unsigned* dimensions = dataSet->GetSpace(0)->GetDimensions();
            cloud.placement = PlaceThumbnailCloud(cell->GetX(), cell->GetY(), gallery->GetImageWidth(),
                                                  gallery->GetImageHeight(), gallery->GetCellHeight(), dimensions);
            cloud.half = {dimensions[0] / 2.0f, dimensions[1] / 2.0f, dimensions[2] / 2.0f};
            clouds.push_back(cloud);
        }
        pointCount = points.size();

        context.MakeCurrent();
        projection.Apply();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        buffer = MakeStaticBuffer(GL_ARRAY_BUFFER, points);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        glColorPointer(4, GL_FLOAT, sizeof(Point), nullptr);
        glVertexPointer(3, GL_FLOAT, sizeof(Point), reinterpret_cast<const void*>(4 * sizeof(float)));
        FloorGLContext::ReturnToProgram();
    }

    ~GalleryFrameFloor()
    {
        context.MakeCurrent();
        glDeleteBuffers(1, &buffer);
        FloorGLContext::ReturnToProgram();
    }

    GalleryFrameFloor(const GalleryFrameFloor&) = delete;
    GalleryFrameFloor& operator=(const GalleryFrameFloor&) = delete;

    // The clouds at the angle the gallery drew them at when the floor was
    // made; each later frame one degree on, as the gallery turns. Needs the
    // floor's context current.
    void Draw()
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const Cloud& cloud : clouds) {
            glLoadIdentity();
            glTranslatef(static_cast<float>(cloud.placement.originX), static_cast<float>(cloud.placement.originY), 0);
            glScalef(cloud.placement.scale, -cloud.placement.scale, -cloud.placement.scale);
            glTranslatef(cloud.half[0], cloud.half[1], cloud.half[2]);
            glRotatef(angle, 0, 1, 0);
            glTranslatef(-cloud.half[0], -cloud.half[1], -cloud.half[2]);
            glDrawArrays(GL_POINTS, cloud.first, cloud.count);
        }
        glFinish();
        angle = angle - 1 < 0 ? 359 : angle - 1;
    }

    FloorGLContext& Context() { return context; }
    std::size_t Points() const { return pointCount; }

private:
    struct Point
    {
        std::array<float, 4> colour;
        std::array<float, 3> position;
    };

    struct Cloud
    {
        GLint first = 0;
        GLsizei count = 0;
        ThumbnailCloudPlacement placement;
        std::array<float, 3> half{};
    };

    // The points of the groups a cell draws, in its order: a group per
    // structure that passes the filter, in the structure's colour dimmed,
    // each point faded by its density; points without one are left out.
    static void AddPoints(GeneExpression& dataSet, const StructureMask& filter, std::vector<Point>& points)
    {
        const std::vector<ExpressorGroup>* groups = dataSet.GetExpressorGroups(nullptr);
        if (!groups)
            return;
        for (const ExpressorGroup& group : *groups) {
            if (group.expressors.empty() || !group.structure || !group.structure->selfMask.Intersects(filter))
                continue;
            const float red = group.structure->red / 255.0f * 0.8f;
            const float green = group.structure->green / 255.0f * 0.8f;
            const float blue = group.structure->blue / 255.0f * 0.8f;
            for (const Expressor* expressor : group.expressors) {
                if (expressor->density < 0)
                    continue;
                points.push_back(
                    {{red, green, blue, std::min(expressor->density * 0.25f, 1.0f)}, {expressor->x, expressor->y, expressor->z}});
            }
        }
    }

    FloorGLContext context;
    float angle;
    std::vector<Cloud> clouds;
    std::size_t pointCount = 0;
    GLuint buffer = 0;
};

}
