/*
 * Builds each seed-overlay test's private setup: a copy of a shared demo atlas, a model, a fake
 * renderer and hideable scene, a VantorRenderer whose volume display and transfers are recorded,
 * and correlation archives for a grid. Open must run before MakeCorrelationLayer or SetSeed, since
 * they use the scene, model and atlas it creates.
 */
#include "SeedOverlayFixture.h"

#include "atlas/AtlasSpace.h"
#include "support/ProcessState.h"
#include "support/SharedFixtures.h"

#include <boost/format.hpp>


namespace fs = std::filesystem;

VantorRenderer::TransferOpener ScriptedTransfers::Opener()
{
    // The lambda captures this, so the ScriptedTransfers must outlive every layer given this
    // opener; opened owns each transfer, and the returned pointer stays valid as the vector grows
    // because the objects themselves do not move.
    return [this](const std::string& url, NetEventListener* listener, bool accumulate) -> NetFile* {
        EXPECT_TRUE(accumulate) << "the layers read whole bodies";
        opened.push_back(std::make_unique<ScriptedTransfer>(url, listener));
        return opened.back().get();
    };
}

std::vector<std::string> ScriptedTransfers::Urls() const
{
    std::vector<std::string> urls;
    for (const auto& transfer : opened)
        urls.push_back(transfer->url);
    return urls;
}

void RecordingVolume::SetVolume(const float* data, const int dimensions[3], const float spacing[3],
                                float displayScale, bool replace, bool colourMap)
{
    // The product is formed in size_t so a large grid does not overflow int.
    const std::size_t count = static_cast<std::size_t>(dimensions[0]) * dimensions[1] * dimensions[2];
    values.assign(data, data + count);
    // Flags appear only when set, so a line reads like "... scale 1 replace".
    log->push_back((boost::format("volume %1%x%2%x%3% spacing %4% %5% %6% scale %7%%8%%9%") % dimensions[0] %
                    dimensions[1] % dimensions[2] % spacing[0] % spacing[1] % spacing[2] % displayScale %
                    (replace ? " replace" : "") % (colourMap ? " colour map" : ""))
                       .str());
}

void RecordingVolume::SetTransferWindow(int low, int high, int outLow, int outHigh)
{
    log->push_back((boost::format("window %1% %2% %3% %4%") % low % high % outLow % outHigh).str());
}

SeedOverlayTest::SeedOverlayTest()
{
    ResetProcessState();
    // Points the config folder into this test's temporary folder so no test reads or writes the
    // user's settings.
    environment.Set("XDG_CONFIG_HOME", (folder / "config").string());
}

SeedOverlayTest::~SeedOverlayTest()
{
    // The scene, model and atlas are released before process state is reset.
    scene.reset();
    model.reset();
    atlas.reset();
    ResetProcessState();
}

void SeedOverlayTest::Open(const std::vector<std::string>& makerOptions, const std::string& viewSpace)
{
    const fs::path atlases = SharedDemoAtlasFolder(makerOptions) / "Atlases";
    // Copies the first entry under Atlases, so changes a test makes stay in its own folder.
    const fs::path source = fs::directory_iterator(atlases)->path();
    fs::copy(source, folder / source.filename(), fs::copy_options::recursive);
    atlas = std::make_unique<Atlas>((folder / source.filename()).string());
    model = std::make_unique<BrainExpressionModel>(atlas.get());
    model->SetSeedThreshold(0, 255, false);
    renderer = std::make_unique<FakeSceneRenderer>(200, 150, model.get());
    space = atlas->FindSpace(viewSpace);
    // On failure ASSERT_NE returns from Open, leaving scene unset.
    ASSERT_NE(space, nullptr) << viewSpace;
    scene = std::make_unique<HideableSpaceScene>(renderer.get(), space);
}

std::unique_ptr<VantorRenderer> SeedOverlayTest::MakeCorrelationLayer()
{
    auto recording = std::make_unique<RecordingVolume>(&volumeLog);
    // volume does not own the display; it is valid only while the layer that took it lives.
    volume = recording.get();
    auto layer = std::make_unique<VantorRenderer>(scene.get(), std::move(recording));
    layer->SetTransferOpener(transfers.Opener());
    return layer;
}

void SeedOverlayTest::SetSeed(const std::string& spaceName, float x, float y, float z)
{
    const float point[3] = {x, y, z};
    model->SetSeed(point, atlas->FindSpace(spaceName), false);
}

std::string SeedOverlayTest::Archive(const unsigned dimensions[3], const std::string& name)
{
    // The script's archives are made once per grid size and read from a shared fixture folder.
    const fs::path archives = SharedFixtureFolder(
        "make_correlation_archives.py",
        {"{out}", std::to_string(dimensions[0]), std::to_string(dimensions[1]), std::to_string(dimensions[2])});
    return ReadWholeFile(archives / name);
}
