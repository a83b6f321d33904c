#pragma once

#include "atlas/Colormap.h"
#include "gl/GLNames.h"
#include "gl/GLShaderProgram.h"
#include "scene/volumes/VolumeLayers.h"
#include "scene/volumes/VolumeTransferFunction.h"

#include <memory>
#include <string>

class ClippedVolumeBox;
class Image3d;
class SpaceScene;

// Draws one 8-bit volume of an atlas space by GPU ray casting, blended over
// the space's scene. A frame renders the rays' exit points into a 512 x 512
// framebuffer, marches from the box's front faces to them through the volume
// texture and the transfer function, and stretches the image and its depth
// over the view's viewport.
//
// Data mode (the renderer's own volume has been filled) colours the ramp from
// the atlas's red-green map and leaves the scene's depth alone; anatomy mode
// (a volume given to the constructor) draws a grey ramp and writes depth.
//
// GUI thread only; every call but SetTransferWindow, SetVolume and
// DetachVolume needs the display's context current.
class VolumeRenderer : public VolumeLayer
{
public:
    // Draws nothing until the owner gives it a volume.
    explicit VolumeRenderer(SpaceScene* view);
    // Draws `volume`, which the caller keeps alive.
    VolumeRenderer(SpaceScene* view, Image3d* volume);
    ~VolumeRenderer() override;
    VolumeRenderer(const VolumeRenderer&) = delete;
    VolumeRenderer& operator=(const VolumeRenderer&) = delete;

    void Render() override;
    // 1.0 without a volume. Leaves only the volume in the back buffer, so the
    // caller repaints afterwards.
    float PickDepth(int x, int y) override;
    void SetTransferWindow(int low, int high, int low2, int high2) override;
    // Values x scale x 255 become voxel bytes; without replace, the voxels
    // keep their maximum over the calls. Throws when the size or the spacing
    // differs from what the renderer holds, which then stays unchanged.
    void SetVolume(const float* data, const int dims[3], const float spacing[3], float scale, bool replace,
                   bool useColormap) override;
    // A file of 4-byte floats (through SetVolume), or of voxel bytes.
    virtual void LoadVolumeFile(const std::string& path, const unsigned dims[3], const float spacing[3],
                                bool floatData, float scale);
    void DetachVolume() override;

    // For tests.
    const TransferWindow& GetTransferWindow() const { return window; }
    Image3d* GetCurrentVolume() const { return currentVolume; }
    const Image3d& GetOwnVolume() const { return *ownVolume; }
    bool IsDataMode() const;
    // As uploaded, after subsampling; 0 until a texture holds the volume.
    const int* GetDataDimensions() const { return dataDimensions; }
    const float* GetTextureFractions() const { return textureFractions; }
    float GetStepSize() const { return stepSize; }

protected:
    // Uploads into the bound 3-D texture at the given step, doubling it while
    // the driver refuses the texture size. Throws when nothing fits.
    virtual void UploadVolumeTexture(Image3d* volume, unsigned step, bool gaussian);
    virtual void DrawScreenQuad(int width, int height);
    // The frame; picks the window depth at (x, y) when both are 0 or more,
    // else returns 0.
    virtual float RenderVolume(int x, int y);

private:
    void StoreVolume(const float* data, const unsigned dims[3], const float spacing[3], float scale, bool replace);
    void MarkVolumeChanged();
    Colormap* GetDataColormap();

    void SetUpFramebuffer();
    void UpdateTransferFunction(bool dataMode);
    void UpdateVolumeTexture();
    void SetUpPrograms(bool dataMode);
    void DrawExitPoints(const ClippedVolumeBox& box);
    void CastRays(const ClippedVolumeBox& box);
    void Composite(int width, int height, bool writeDepth);

    SpaceScene* view;
    Image3d* currentVolume = nullptr;
    std::shared_ptr<Image3d> ownVolume;
    GLName volumeTexture{GLNameKind::Texture};
    GLName imageTexture{GLNameKind::Texture};
    GLName backFaceTexture{GLNameKind::Texture};
    GLName depthTexture{GLNameKind::Texture};
    GLName transferTexture{GLNameKind::Texture};
    GLName framebuffer{GLNameKind::Framebuffer};
    GLShaderProgram backFaceProgram;
    GLShaderProgram rayCastProgram;
    GLShaderProgram compositeProgram;
    // A program whose link failed has an id but cannot be used.
    bool backFaceProgramReady = false;
    bool rayCastProgramReady = false;
    bool compositeProgramReady = false;
    int framebufferWidth = 0;
    int framebufferHeight = 0;
    int dataDimensions[3] = {0, 0, 0};
    float textureFractions[3] = {0.0f, 0.0f, 0.0f};
    float stepSize = 0.5f;
    float transparency = 0.7f;
    bool transferDirty = true;
    bool volumeDirty = true;
    // False while every upload of the current volume has failed.
    bool textureValid = false;
    TransferWindow window;
    Colormap* colormap = nullptr;
    // Stands in for an atlas without a valid red-green map.
    Colormap greyRamp;
};
