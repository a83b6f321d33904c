#pragma once

#include "../SceneFakes.h"

#include "atlas/Atlas.h"
#include "core/NetFile.h"
#include "data/BrainExpressionModel.h"
#include "scene/overlays/VantorRenderer.h"
#include "scene/volumes/VolumeLayers.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A transfer that only notes what its client did with it; the test plays the
// service by calling the listener.
class ScriptedTransfer : public NetFile
{
public:
    ScriptedTransfer(std::string url, NetEventListener* listener) : url(std::move(url)), listener(listener) {}
    ~ScriptedTransfer() override = default;
    void Cancel() override { cancelled = true; }

    std::string url;
    NetEventListener* listener;
    bool cancelled = false;
};

// Every transfer a layer opened, in order; the opener to give the layer.
class ScriptedTransfers
{
public:
    VantorRenderer::TransferOpener Opener();
    std::vector<std::string> Urls() const;
    ScriptedTransfer& Last() { return *opened.back(); }

    std::vector<std::unique_ptr<ScriptedTransfer>> opened;
};

// What a seed layer asked of its volume display, one line a call, with the
// last volume it was given.
class RecordingVolume : public VolumeLayer
{
public:
    explicit RecordingVolume(std::vector<std::string>* log) : log(log) {}
    void Render() override { log->push_back("render"); }
    void SetVolume(const float* values, const int dimensions[3], const float spacing[3], float displayScale,
                   bool replace, bool colourMap) override;
    void DetachVolume() override { log->push_back("detach"); }
    void SetTransferWindow(int low, int high, int outLow, int outHigh) override;
    float PickDepth(int, int) override { return 0.25f; }

    std::vector<std::string>* log;
    std::vector<float> values;
};

// A fake scene that can be hidden.
class HideableSpaceScene : public FakeSpaceScene
{
public:
    using FakeSpaceScene::FakeSpaceScene;
    bool IsVisible() override { return visible; }
    bool visible = true;
};

// A demo atlas made with `makerOptions`, this test's own copy, with a model
// whose seed threshold is the full window, a scene of `viewSpace` and the
// seed overlays built on it.
class SeedOverlayTest : public testing::Test
{
protected:
    SeedOverlayTest();
    ~SeedOverlayTest() override;

    void Open(const std::vector<std::string>& makerOptions, const std::string& viewSpace);
    // A seed-correlation layer of the scene with a recording volume and
    // scripted transfers.
    std::unique_ptr<VantorRenderer> MakeCorrelationLayer();
    // Puts the model's seed at `point` (0..1 per axis) in the named space.
    void SetSeed(const std::string& spaceName, float x, float y, float z);

    // The bytes of an archive of make_correlation_archives.py for a grid.
    static std::string Archive(const unsigned dimensions[3], const std::string& name);

    TemporaryFolder folder;
    ScopedEnvironment environment;
    std::unique_ptr<Atlas> atlas;
    std::unique_ptr<BrainExpressionModel> model;
    std::unique_ptr<FakeSceneRenderer> renderer;
    std::unique_ptr<HideableSpaceScene> scene;
    AtlasSpace* space = nullptr;
    ScriptedTransfers transfers;
    std::vector<std::string> volumeLog;
    RecordingVolume* volume = nullptr;
};
