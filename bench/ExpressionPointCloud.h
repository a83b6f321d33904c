#pragma once

// The scene the expression-layer benchmarks share: the default demo atlas
// (made once into a cache folder), a model showing every structure, and a
// gene data set of 100,000 points on a 400 x 250 grid over the space's x-y
// face, spread over the structures in runs, each glyph 0.05 voxel across.

#include "BenchSupport.h"
#include "PointGrid.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "data/BrainExpressionModel.h"
#include "data/ExpressorGroup.h"
#include "data/GeneExpression.h"
#include "scenelogic/SceneFakes.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

class ExpressionPointCloud
{
public:
    ExpressionPointCloud()
        : atlas(std::make_unique<Atlas>(MadeAtlas().string()))
        , model(std::make_unique<BrainExpressionModel>(atlas.get()))
        , renderer(1000, 700, model.get())
        , scene(&renderer, atlas->GetSpace(0))
    {
        AtlasSpace* space = atlas->GetSpace(0);
        const BrainOntology* ontology = atlas->GetOntology();
        model->SetExpressionFilter(ontology->CreateFullStructureMask(), false);
        model->SetExpressionLevelThreshold(0, 0, false);
        model->SetExpressionDensityThreshold(0, 0, false);
        model->SetExpressionWindow(0, 255, false);

        dataSet.AddSpace(space);
        FillPointGrid(space, ontology, points, *dataSet.GetExpressorGroups(space));
    }

    ~ExpressionPointCloud()
    {
        dataSet.GetExpressorGroups(atlas->GetSpace(0))->clear();
    }

    static std::filesystem::path MadeAtlas()
    {
        const std::filesystem::path root = "/tmp/corvane-bench-cache/expression-layer";
        std::filesystem::path folder = root / "Atlases" / "Demo Brain";
        if (std::filesystem::exists(folder / "Info.xml"))
            return folder;
        std::printf("Writing the demo atlas into %s (once)...\n", root.c_str());
        if (TimeProgram({CORVANE_BENCH_PYTHON, CORVANE_SOURCE_DIR "/tools/make-demo-atlas", "--out", root.string()})
            < 0)
            throw std::runtime_error("make-demo-atlas failed");
        return folder;
    }

    std::unique_ptr<Atlas> atlas;
    std::unique_ptr<BrainExpressionModel> model;
    FakeSceneRenderer renderer;
    FakeSpaceScene scene;
    GeneExpression dataSet;
    std::vector<Expressor> points;
};

}
