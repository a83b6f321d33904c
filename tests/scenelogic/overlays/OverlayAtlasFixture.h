#pragma once

#include "../SceneFakes.h"
#include "ShownVolumes.h"

#include "atlas/Atlas.h"
#include "data/BrainExpressionModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

class AtlasSpace;

// This process's copy of a demo atlas that make-demo-atlas writes with
// `options`, opened with a model and a fake scene of its first space; the
// volumes an overlay shows land in `shown`.
class OverlayAtlasTest : public ::testing::Test
{
protected:
    OverlayAtlasTest(const std::vector<std::string>& options, const std::string& name);
    ~OverlayAtlasTest() override;

    AtlasSpace* Space() const { return atlas->GetSpace(0); }

    std::optional<Atlas> atlas;
    std::optional<BrainExpressionModel> model;
    FakeSceneRenderer renderer{64, 64, nullptr};
    std::optional<FakeSpaceScene> view;
    std::vector<ShownVolume> shown;
};
