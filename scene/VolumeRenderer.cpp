/*
 * A VolumeRenderer owns an empty byte volume created at construction and keeps a second volume
 * pointer, which DetachVolume clears without deleting. Render and PickDepth both go through
 * RenderVolume, which returns 1.0 for any position. The texture, window and loading members leave
 * state unchanged.
 */
#include "scene/VolumeRenderer.h"

#include "atlas/Image3d.h"

VolumeRenderer::VolumeRenderer(BrainSceneView* view)
    : view(view), ownVolume(Image3d::Create(typeid(unsigned char)))
{
}

VolumeRenderer::VolumeRenderer(BrainSceneView* view, Image3d* volume) : VolumeRenderer(view)
{
    currentVolume = volume;
}

VolumeRenderer::~VolumeRenderer() = default;

void VolumeRenderer::Render()
{
    // The position -1, -1 asks for a draw with no picking.
    RenderVolume(-1, -1);
}

float VolumeRenderer::PickDepth(int x, int y)
{
    return RenderVolume(x, y);
}

void VolumeRenderer::SetTransferWindow(int, int, int, int) {}

void VolumeRenderer::SetVolume(const float*, const int*, const float*, float, bool, bool) {}

void VolumeRenderer::LoadVolumeFile(const std::string&, const unsigned*, const float*, bool, float) {}

void VolumeRenderer::DetachVolume()
{
    currentVolume = nullptr;
}

// Reports whether the owned volume is loaded, not currentVolume.
bool VolumeRenderer::IsDataMode() const
{
    return ownVolume->IsLoaded();
}

void VolumeRenderer::UploadVolumeTexture(Image3d*, unsigned, bool) {}

void VolumeRenderer::DrawScreenQuad(int, int) {}

float VolumeRenderer::RenderVolume(int, int)
{
    return 1.0f;
}
