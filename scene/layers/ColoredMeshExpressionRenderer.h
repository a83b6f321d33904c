#pragma once

#include "scene/layers/ExpressionRenderer.h"

#include <memory>
#include <string>
#include <vector>

class GLVertexColoredMesh;
struct BrainStructure;

// The microarray samples of the human atlas on its two inflated cortex
// surfaces: instead of glyphs, the surface vertices take the colour of the
// sample they carry. One layer serves a space; each data set added there is
// handed to it in turn.
class ColoredMeshExpressionRenderer : public ExpressionRenderer
{
public:
    // Loads the inflated surfaces of the scene's space; a layer without them
    // draws and picks nothing of its own.
    ColoredMeshExpressionRenderer(SpaceScene* scene, GeneExpression* dataSet);
    ~ColoredMeshExpressionRenderer() override;

    // Colours the surfaces when dirty, then draws them; in the translucent
    // style without depth writes, and not at all in a selection pass.
    void Draw(bool selectionPass, int nameBase) override;
    // Marks the probed sample's vertices on the surfaces.
    void DrawHighlight(const Expressor* expressor) override;
    // The nearer of this data set's glyphs and the surface samples; a
    // surface hit names the expressor of its sample (0 for no data there).
    float Pick(const Vector3& origin, const Vector3& direction, int* expressorId) override;

    // Replaces the surfaces by the ".amsh" files of the names in the space's
    // "Meshes" folder, skipping names without a file. False when a file
    // cannot be read; the surfaces read before it stay.
    virtual bool LoadMeshes(const std::vector<std::string>& names);
    // "rh.inflated" and "lh.inflated", or, when they give nothing, their
    // ".partial" pair.
    virtual bool LoadInflatedMeshes();
    // The ray parameter of the nearest surface triangle in the box (z, x
    // and y ranges) and its structure; FLT_MAX and null when none.
    virtual float PickStructure(const Vector3& origin, const Vector3& direction, const float zRange[2],
                                const float xRange[2], const float yRange[2], const BrainStructure** hit);
    // The next draw colours the surfaces by this data set.
    virtual void SetDataSet(GeneExpression* newDataSet);
    // Colours the surfaces by the data set's samples; the layer stays dirty
    // unless it has surfaces and a microarray data set.
    virtual void Recolor(bool force);

    std::vector<std::shared_ptr<GLVertexColoredMesh>>& GetMeshes() { return meshes; }
    int GetHighlightedSample() const { return highlightedSample; }

private:
    int highlightedSample = 0;
    std::vector<std::shared_ptr<GLVertexColoredMesh>> meshes;
};
