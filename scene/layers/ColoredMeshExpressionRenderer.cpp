/*
 * Shows a microarray data set as colours on the inflated cortex surfaces of a space. The
 * constructor loads the surfaces; SetDataSet marks the colours stale; Draw recolours lazily before
 * drawing. Picking combines the base class's glyph pick with per-sample surface picks, and
 * PickStructure reports the structure under a ray. The dirty flag ties these together:
 * DrawHighlight does nothing while colours are stale.
 */
#include "scene/layers/ColoredMeshExpressionRenderer.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "data/MicroarrayExpression.h"
#include "gl/GLVertexColoredMesh.h"
#include "scene/common/SceneRenderer.h"
#include "scene/common/SpaceScene.h"
#include "scene/layers/ExpressorRules.h"

#include <GL/glew.h>
#include <boost/format.hpp>

#include <cfloat>
#include <filesystem>
#include <stdexcept>

ColoredMeshExpressionRenderer::ColoredMeshExpressionRenderer(SpaceScene* scene, GeneExpression* dataSet)
    : ExpressionRenderer(scene, dataSet, false)
{
    LoadInflatedMeshes();
}

ColoredMeshExpressionRenderer::~ColoredMeshExpressionRenderer() = default;

bool ColoredMeshExpressionRenderer::LoadMeshes(const std::vector<std::string>& names)
{
    meshes.clear();
    try {
        const BrainOntology* ontology = GetScene()->GetRenderer()->GetModel()->GetAtlas()->GetOntology();
        std::filesystem::path folder = GetSpace()->GetDirectory() / "Meshes";
        for (const std::string& name : names) {
            std::filesystem::path path = folder / (boost::format("%1%.amsh") % name).str();
            // Missing names are skipped silently. An empty result is still a success, which
            // LoadInflatedMeshes checks for.
            if (!std::filesystem::exists(path))
                continue;
            auto mesh = std::make_shared<GLVertexColoredMesh>(ontology);
            mesh->Load(path.string().c_str());
            meshes.push_back(std::move(mesh));
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool ColoredMeshExpressionRenderer::LoadInflatedMeshes()
{
    // The full surfaces win when at least one of them loads. Otherwise, including after a read
    // error, the partial pair is tried and its result returned.
    if (LoadMeshes({"rh.inflated", "lh.inflated"}) && !meshes.empty())
        return true;
    return LoadMeshes({"rh.inflated.partial", "lh.inflated.partial"});
}

void ColoredMeshExpressionRenderer::Recolor(bool)
{
    BrainExpressionModel* model = GetModel();
    auto* samples = dynamic_cast<MicroarrayExpression*>(dataSet);
    if (!model->GetAtlas() || !samples || meshes.empty())
        return;
    for (const std::shared_ptr<GLVertexColoredMesh>& mesh : meshes)
        mesh->ColorBySamples(samples, GetSpace(), model);
    // dirty is cleared before DrawHighlight, because DrawHighlight returns early while dirty.
    dirty = false;
    DrawHighlight(model->GetProbeExpressor());
}

void ColoredMeshExpressionRenderer::Draw(bool selectionPass, int nameBase)
{
    if (dirty)
        Recolor(false);
    BrainExpressionModel* model = GetModel();
    // Display style 1 turns off depth writes and turns on alpha blending.
    bool translucent = model->GetMeshDisplayStyle() == 1;
    if (translucent) {
        glDepthMask(GL_FALSE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
    }
    // Translucent surfaces are left out of selection passes, so name selection cannot hit them.
    if (!(selectionPass && translucent)) {
        for (const std::shared_ptr<GLVertexColoredMesh>& mesh : meshes)
            mesh->DrawMesh(model->GetHighlightedStructure(), selectionPass, nameBase, model->IsInteracting());
    }
    // Restores depth writes and turns blending off, whatever its state was before.
    if (translucent) {
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

void ColoredMeshExpressionRenderer::DrawHighlight(const Expressor* expressor)
{
    auto* samples = dynamic_cast<MicroarrayExpression*>(dataSet);
    if (dirty || !samples)
        return;
    // With no probed expressor, id 0 is looked up.
    int key = samples->GetSampleKey(expressor ? expressor->id : 0, GetSpace());
    for (const std::shared_ptr<GLVertexColoredMesh>& mesh : meshes) {
        // A redraw is requested for each surface whose highlight changed.
        if (mesh->SetHighlightedSample(key))
            GetScene()->Redraw();
    }
    highlightedSample = key;
}

void ColoredMeshExpressionRenderer::SetDataSet(GeneExpression* newDataSet)
{
    // The highlight moves before dirty is set, since DrawHighlight does nothing while dirty.
    dataSet = newDataSet;
    DrawHighlight(GetModel()->GetProbeExpressor());
    dirty = true;
}

float ColoredMeshExpressionRenderer::Pick(const Vector3& origin, const Vector3& direction, int* expressorId)
{
    if (!dataSet->visible)
        return -1.0f;
    float best = ExpressionRenderer::Pick(origin, direction, expressorId);
    BrainExpressionModel* model = GetModel();
    // Surface picks are limited to the box that the cutting planes leave.
    const VoxelBox box(*model, *GetSpace());
    const float zRange[2] = {box.low[2], box.high[2]};
    const float xRange[2] = {box.low[0], box.high[0]};
    const float yRange[2] = {box.low[1], box.high[1]};
    for (const std::shared_ptr<GLVertexColoredMesh>& mesh : meshes) {
        int sampleId = 0;
        float t = mesh->PickSample(origin, direction, zRange, xRange, yRange, model, &sampleId);
        if (t < best) {
            best = t;
            *expressorId = sampleId;
        }
    }
    return best;
}

float ColoredMeshExpressionRenderer::PickStructure(const Vector3& origin, const Vector3& direction,
                                                   const float zRange[2], const float xRange[2],
                                                   const float yRange[2], const BrainStructure** hit)
{
    *hit = nullptr;
    float best = FLT_MAX;
    for (const std::shared_ptr<GLVertexColoredMesh>& mesh : meshes) {
        const BrainStructure* meshHit = nullptr;
        float t = mesh->Pick(origin, direction, zRange, xRange, yRange, &meshHit);
        if (t < best) {
            best = t;
            *hit = meshHit;
        }
    }
    return best;
}
