#pragma once

// The scene the expression-layer benchmarks share: the default demo atlas
// (made once into a cache folder), a model showing every structure, and a
// gene data set of 100,000 points on a 400 x 250 grid over the space's x-y
// face, spread over the structures in runs, each glyph 0.05 voxel across.

#include "BenchSupport.h"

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
    static constexpr int kColumns = 400;
    static constexpr int kRows = 250;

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

        const unsigned* size = space->GetDimensions();
        points.reserve(kColumns * kRows);
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                Expressor point;
                point.id = static_cast<int>(points.size()) + 1;
                point.x = (column + 0.5f) * static_cast<float>(size[0]) / kColumns;
                point.y = (row + 0.5f) * static_cast<float>(size[1]) / kRows;
                point.z = 0.5f * static_cast<float>(size[2]);
                point.intensity = static_cast<float>(1 + (column % 50));
                point.density = 1000.0f / static_cast<float>(1 + (column % 50));
                points.push_back(point);
            }
        }
        dataSet.AddSpace(space);
        std::vector<ExpressorGroup>& groups = *dataSet.GetExpressorGroups(space);
        groups.resize(static_cast<std::size_t>(ontology->GetStructureCount()));
        for (std::size_t i = 0; i < groups.size(); ++i)
            groups[i].structure = ontology->GetStructureByIndex(static_cast<unsigned>(i));
        // Runs of 500 points a structure, as a table sorted by position
        // gives them.
        for (std::size_t i = 0; i < points.size(); ++i) {
            std::size_t group = 1 + (i / 500) % (groups.size() - 1);
            points[i].structure = groups[group].structure;
            groups[group].expressors.push_back(&points[i]);
        }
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
