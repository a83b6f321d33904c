#pragma once

#include "core/LargeBuffer.h"
#include "core/NetEventListener.h"
#include "scene/volumes/VolumeLayers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class AtlasSpace;
class NetFile;
class SpaceScene;

// The seed-correlation overlay of a space's scene: for each new seed it asks
// the correlation service for the volume of correlations between the seed
// voxel and every voxel of a fixed grid, and shows the volume it receives
// through a volume layer of its own. Also the base of the other seed
// overlays, which change the grid, the seed voxel, the request or how a
// received volume is shown. GUI thread only.
class VantorRenderer : public virtual SeedLayer, public NetEventListener
{
public:
    // How a request starts; NetFile::Open unless a test scripts the
    // transfers.
    using TransferOpener = std::function<NetFile*(const std::string& url, NetEventListener* listener, bool accumulate)>;

    // Throws std::invalid_argument when the view has no space or the space
    // no atlas.
    explicit VantorRenderer(SpaceScene* view);
    // The same on a scene and a volume display of the caller's choosing.
    VantorRenderer(SpaceScene* view, std::unique_ptr<VolumeLayer> volume);
    // Cancels the running request, so that no answer reaches a destroyed
    // layer.
    ~VantorRenderer() override;
    VantorRenderer(const VantorRenderer&) = delete;
    VantorRenderer& operator=(const VantorRenderer&) = delete;

    // The archive of the requested seed; a bad archive leaves the shown
    // volume as it is, without a word.
    void DownloadComplete(const unsigned char* data, int length) override;
    void DownloadFailed(const std::string& message) override;
    void HeadersReceived(const std::string&, int) override {}
    void DataReceived(const unsigned char*, int) override {}

    void Render() override;
    float PickDepth(int x, int y) override;
    // Throws "Could not connect to Vantor server." when no transfer can be
    // started; the seed is then asked for again next time.
    void RequestSeed(const float point[3]) override;
    // Maps the 0..255 window into the current range of correlation values.
    void SetDisplayWindow(int low, int high, int low2, int high2) override;
    bool IsAvailable() override;
    // The seed in the service's physical units; false when the point lies
    // outside 0..1 on an axis (the model's unset seed is -1) or the view has
    // no space or atlas.
    virtual bool ComputeSeedVoxel(const float point[3], unsigned seed[3]);
    // Hands the received volume to the volume layer.
    virtual void UpdateVolume();

    void SetTransferOpener(TransferOpener opener);

    // For tests.
    const unsigned* GetSeed() const { return seed; }
    float GetValueMinimum() const { return valueMinimum; }
    float GetValueMaximum() const { return valueMaximum; }
    bool IsRequesting() const { return pendingTransfer != nullptr; }
    VolumeLayer* GetVolumeLayer() const { return volumeRenderer.get(); }
    // The last volume received, on the grid.
    const LargeVector<float>& GetVolume() const { return volumeBuffer; }
    const unsigned* GetGridDimensions() const { return gridDimensions; }

protected:
    // No view, no volume layer and no buffer: for layers that fill in the
    // view and grid themselves.
    VantorRenderer();

    // Cancels the running request and starts one for `url`; throws
    // std::runtime_error with `failure` when no transfer starts.
    void StartTransfer(const std::string& url, const char* failure);
    void CancelTransfer();
    // The scene's space; throws std::invalid_argument "Atlas space required
    // for Vantor renderer" or "Atlas required for Vantor renderer".
    static AtlasSpace* RequireAtlasSpace(SpaceScene* scene);
    // Sets the grid and gives the buffer a fresh, zero volume of its size.
    void SetGrid(const unsigned dimensions[3], const float spacing[3]);
    std::uint64_t GetGridVoxelCount() const;
    // The seed to ask for at `point`, false when nothing is to be asked:
    // no seed space, a hidden view, no seed voxel, or the seed last asked
    // for.
    bool IsNewSeed(const float point[3], unsigned seedOut[3]);

    // Not owned: the scene that owns the layer.
    SpaceScene* view = nullptr;
    // The running request, null when none; it deletes itself when it ends.
    NetFile* pendingTransfer = nullptr;
    // Null in the default-constructed form.
    std::unique_ptr<VolumeLayer> volumeRenderer;
    // The seed of the last request started, in grid units (voxel x spacing).
    unsigned seed[3] = {0, 0, 0};
    unsigned gridDimensions[3] = {0, 0, 0};
    float gridSpacing[3] = {0, 0, 0};
    float valueMinimum = 0;
    float valueMaximum = 1;
    // The received volume, x fastest.
    LargeVector<float> volumeBuffer;

private:
    // Atlas 350 stretches the window over the range its spaces' correlations
    // take.
    void UpdateValueRange(const AtlasSpace* seedSpace, const AtlasSpace* viewSpace);

    TransferOpener openTransfer;
};
