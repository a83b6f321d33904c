/*
 * Ray-casts a 3-D volume over a space's scene in two passes drawn offscreen at 512 x 512, then
 * composites the result onto the outer framebuffer. DrawExitPoints writes the back faces of the
 * clipped volume box, the section planes and opaque meshes into a colour and depth texture.
 * CastRays draws the front faces with the ray-casting program, which reads the volume, back-face
 * and transfer textures. Composite stretches the image and its depth over the window. The volume
 * texture and the transfer table are rebuilt from dirty flags at the start of a frame, and picking
 * runs the same frame and reads back the depth at one pixel.
 */
#include "scene/volumes/VolumeRenderer.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/GeneColorModes.h"
#include "atlas/Image3d.h"
#include "core/FileHelpers.h"
#include "core/Folders.h"
#include "core/LargeBuffer.h"
#include "core/UserPreferences.h"
#include "data/BrainExpressionModel.h"
#include "gl/CheckGLError.h"
#include "gl/GLBeginEndScope.h"
#include "gl/NextPowerOfTwo.h"
#include "scene/common/SpaceScene.h"
#include "scene/layers/BrainMeshSet.h"
#include "scene/layers/ClippedVolumeBox.h"
#include "scene/volumes/VolumeBytes.h"
#include "scene/volumes/VolumeTextureStep.h"

#include <GL/glu.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

// Every offscreen target has this fixed side whatever the window size; Composite stretches it
// across the window.
constexpr int FramebufferSide = 512;
// The mesh display style under which meshes are left out of the exit-point pass.
constexpr int MeshStyleTranslucent = 1;
// The number of uploads tried before a volume is given up; each failure doubles the subsampling
// step.
constexpr int UploadAttempts = 5;

// What a step of the frame that throws would leave changed: the pushed
// attributes, the offscreen framebuffer, the program and the viewport. The
// framebuffer that was bound when the frame began (the window's, 0, in the
// program) comes back, so that a frame drawn offscreen stays there.
class FrameStateGuard
{
public:
    // Records the viewport and the bound framebuffer before any step of the frame changes them.
    FrameStateGuard()
    {
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &outerFramebuffer);
    }
    // Runs on every exit from RenderVolume, whether it returns or throws, and leaves texture unit
    // 0 active with no program in use.
    ~FrameStateGuard()
    {
        if (attributesPushed)
            glPopAttrib();
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(outerFramebuffer));
        glUseProgram(0);
        glActiveTexture(GL_TEXTURE0);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }
    FrameStateGuard(const FrameStateGuard&) = delete;
    FrameStateGuard& operator=(const FrameStateGuard&) = delete;

    // Pairs with PopViewport. The flag keeps the destructor from popping an entry that was already
    // popped.
    void PushViewport()
    {
        glPushAttrib(GL_VIEWPORT_BIT);
        attributesPushed = true;
    }
    void PopViewport()
    {
        glPopAttrib();
        attributesPushed = false;
    }
    void BindOuterFramebuffer() const { glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(outerFramebuffer)); }
    // Framebuffer 0 is the window, the only one with a back buffer to name in glDrawBuffer and
    // glReadBuffer.
    bool DrawsToWindow() const { return outerFramebuffer == 0; }

private:
    GLint viewport[4] = {0, 0, 0, 0};
    GLint outerFramebuffer = 0;
    bool attributesPushed = false;
};

GLuint GenerateTexture()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
}

// Linear filters and the wrap on s and t, and r for 3-D textures.
void SetFiltersAndWrap(GLenum target, GLint wrap)
{
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
    if (target == GL_TEXTURE_3D)
        glTexParameteri(target, GL_TEXTURE_WRAP_R, wrap);
}

// One of the 512 x 512 targets of the offscreen passes.
void DefineFrameTexture(GLName& texture, GLint internalFormat, GLenum format, GLenum type)
{
    // No pixel data is passed, so the driver allocates the storage without filling it; each pass
    // clears what it draws into.
    texture.Reset(GenerateTexture());
    glBindTexture(GL_TEXTURE_2D, texture.Get());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    SetFiltersAndWrap(GL_TEXTURE_2D, GL_CLAMP);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, FramebufferSide, FramebufferSide, 0, format, type, nullptr);
}

void AttachTargets(GLuint colour, GLuint depth, const char* notReady)
{
    // Both passes share one framebuffer object and one depth texture, so the targets are attached
    // again before each pass. An incomplete framebuffer throws, and the frame guard restores the
    // state.
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, colour, 0);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D, depth, 0);
    if (glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT)
        throw std::runtime_error(notReady);
}

GLint Uniform(GLShaderProgram& program, const char* name)
{
    return glGetUniformLocation(program.GetProgramId(), name);
}

void BindTextureUnit(GLenum unit, GLenum target, GLuint texture)
{
    glActiveTexture(unit);
    glBindTexture(target, texture);
}

int TextureSide(unsigned voxels)
{
    return NextPowerOfTwo(static_cast<float>(voxels), 256);
}

// Shared by the proxy failure and the upload failure, which UpdateVolumeTexture treats alike.
const char* const CouldNotCreateTexture = "Could not create 3d texture for volume rendering.";

// The largest step the smoothing kernels cover; coarser steps take every
// step-th voxel as it is.
constexpr unsigned LargestSmoothedStep = 16;

// Rays sample the texture up to the voxels' far faces, and linear filtering
// there reaches one texel further: that layer beyond the voxels, on each axis
// where the texture has room, must be empty. The rest of the texture is never
// sampled, so it is left as the driver allocated it.
void ClearTexelsBeyond(const unsigned voxels[3], const int sides[3])
{
    // Example: voxels 200 x 300 x 100 in sides 256 x 512 x 128 give extents 201 x 301 x 101. The
    // zero buffer then holds 201 x 301 = 60501 bytes, the largest face, and the x layer goes at
    // offset 200 with size 1 x 301 x 101.
    int extent[3];
    for (int axis = 0; axis < 3; ++axis)
        extent[axis] = std::min(static_cast<int>(voxels[axis]) + 1, sides[axis]);
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(
        std::max({extent[1] * extent[2], extent[0] * extent[2], extent[0] * extent[1]})));
    for (int axis = 0; axis < 3; ++axis)
    {
        // A side equal to the voxel count leaves no room for a layer beyond.
        if (static_cast<int>(voxels[axis]) >= sides[axis])
            continue;
        int offset[3] = {0, 0, 0};
        int size[3] = {extent[0], extent[1], extent[2]};
        offset[axis] = static_cast<int>(voxels[axis]);
        size[axis] = 1;
        // The zeros are tightly packed bytes, which relies on the unpack alignment of 1 set in
        // UpdateVolumeTexture.
        glTexSubImage3D(GL_TEXTURE_3D, 0, offset[0], offset[1], offset[2], size[0], size[1], size[2], GL_LUMINANCE,
                        GL_UNSIGNED_BYTE, zeros.data());
    }
}

// Adds the shaders an earlier attempt did not add (a shader that failed to
// compile is not kept) and links.
void SetUpProgram(GLShaderProgram& program, bool& ready,
                  std::initializer_list<std::pair<GLenum, std::filesystem::path>> shaderFiles)
{
    // Once linked, a program is never rebuilt.
    if (ready)
        return;
    // Resuming at the number of shaders the program already holds means a throw from
    // AddShaderFromFile or Link leaves ready false. The next frame then retries only what is left,
    // or just the link.
    auto file = shaderFiles.begin() + static_cast<std::ptrdiff_t>(program.GetShaderCount());
    for (; file < shaderFiles.end(); ++file)
        program.AddShaderFromFile(file->first, file->second.string());
    program.Link();
    ready = true;
}

}

// Owns an empty byte volume from the start. The grey ramp is the colormap fallback when the atlas
// has no valid red-green colormap.
VolumeRenderer::VolumeRenderer(SpaceScene* view)
    : view(view), ownVolume(Image3d::Create(typeid(unsigned char)))
{
    greyRamp.SetGrayRamp();
}

// Draws a volume it does not own; the first StoreVolume switches drawing to the owned one.
VolumeRenderer::VolumeRenderer(SpaceScene* view, Image3d* volume) : VolumeRenderer(view)
{
    currentVolume = volume;
}

VolumeRenderer::~VolumeRenderer() = default;

void VolumeRenderer::Render()
{
    // Negative coordinates tell RenderVolume not to pick.
    RenderVolume(-1, -1);
}

float VolumeRenderer::PickDepth(int x, int y)
{
    // Draws a full frame to get the depth under the pixel.
    return RenderVolume(x, y);
}

void VolumeRenderer::SetTransferWindow(int low, int high, int low2, int high2)
{
    // Only flags the table; the transfer texture is rebuilt at the start of the next frame.
    window = ClampTransferWindow(low, high, low2, high2);
    transferDirty = true;
}

void VolumeRenderer::SetVolume(const float* data, const int dims[3], const float spacing[3], float scale,
                               bool replace, bool useColormap)
{
    // A negative size wraps to one no volume can have, which the resize or
    // the size comparison refuses.
    const unsigned sizes[3] = {static_cast<unsigned>(dims[0]), static_cast<unsigned>(dims[1]),
                               static_cast<unsigned>(dims[2])};
    StoreVolume(data, sizes, spacing, scale, replace);
    if (useColormap)
        GetDataColormap();
}

void VolumeRenderer::StoreVolume(const float* data, const unsigned dims[3], const float spacing[3], float scale,
                                 bool replace)
{
    // Combining needs the owned volume to be the one drawn. After DetachVolume, or while a volume
    // it does not own is drawn, the data always replaces what was held.
    replace = replace || currentVolume != ownVolume.get();
    if (replace)
        ownVolume->Resize(dims, spacing);
    else
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            // Checked before any byte is written, so a mismatch leaves the held volume whole.
            if (ownVolume->GetDimension(axis) != dims[axis])
                throw std::runtime_error("Volume renderer could not load volume--size is inconsistent.");
            if (ownVolume->GetSpacingComponent(axis) != spacing[axis])
                throw std::runtime_error("Volume renderer could not load volume--resolution is inconsistent.");
        }
    }
    // Without replace, ConvertToVoxelBytes keeps the larger byte, so data sets combine by maximum.
    // Example: scale 0.5 gives factor 127.5, so a value of 1.0 becomes byte 127.
    ConvertToVoxelBytes(data, ownVolume->GetVoxelCount(), scale * 255.0f, !replace,
                        static_cast<std::uint8_t*>(ownVolume->Data()));
    currentVolume = ownVolume.get();
    // Zeroes the texture sizes and marks the texture for upload at the next frame.
    MarkVolumeChanged();
}

void VolumeRenderer::LoadVolumeFile(const std::string& path, const unsigned dims[3], const float spacing[3],
                                    bool floatData, float scale)
{
    if (!floatData)
    {
        // A failed read empties the volume it reads into, so it reads into a
        // new one and the drawn volume stays as it was.
        std::shared_ptr<Image3d> read = Image3d::Create(typeid(unsigned char));
        if (!read->ReadRaw(path.c_str(), dims, spacing, false, nullptr))
            throw std::runtime_error("Could not load image volume for rendering.");
        ownVolume = std::move(read);
        currentVolume = ownVolume.get();
        MarkVolumeChanged();
        return;
    }
    std::fstream file;
    OpenFileStream(file, path.c_str(), std::ios::in | std::ios::binary);
    if (!file)
        throw std::runtime_error("Could not open image file.");
    // The size is checked in 64 bits before anything is allocated, so a
    // short file or dimensions whose product wraps are refused.
    std::uint64_t count = std::uint64_t{dims[0]} * dims[1];
    // This bound keeps count x 4 within 64 bits. Example: 512 x 512 x 512 floats need 536870912
    // bytes, and a shorter file is refused.
    bool fits = dims[2] == 0 || count <= UINT64_MAX / 4 / dims[2];
    count *= dims[2];
    std::error_code error;
    // A file_size failure is reported through the error code instead of thrown.
    std::uintmax_t fileSize = std::filesystem::file_size(path, error);
    if (!fits || error || count * 4 > fileSize)
        throw std::runtime_error("Could not read image file.");
    LargeVector<float> values(static_cast<std::size_t>(count));
    // Only the first count x 4 bytes are read, so a longer file is accepted.
    if (!file.read(reinterpret_cast<char*>(values.data()), static_cast<std::streamsize>(count * 4)))
        throw std::runtime_error("Could not read image file.");
    // Floats loaded from a file always replace what was held.
    StoreVolume(values.data(), dims, spacing, scale, true);
}

void VolumeRenderer::DetachVolume()
{
    // RenderVolume draws nothing while no volume is set. The texture and the owned volume stay,
    // and the next StoreVolume replaces instead of combining.
    currentVolume = nullptr;
}

bool VolumeRenderer::IsDataMode() const
{
    // Follows whether the owned byte volume holds data, not which volume is drawn.
    return ownVolume->IsLoaded();
}

void VolumeRenderer::MarkVolumeChanged()
{
    for (int axis = 0; axis < 3; ++axis)
    {
        // These stay zero until the next upload fills them in.
        dataDimensions[axis] = 0;
        textureFractions[axis] = 0.0f;
    }
    volumeDirty = true;
}

Colormap* VolumeRenderer::GetDataColormap()
{
    // The colormap is chosen once and kept, so later changes to the atlas's colour modes are not
    // picked up.
    if (!colormap)
    {
        GeneColorModes* modes = view->GetModel()->GetAtlas()->GetGeneColorModes();
        Colormap* redGreen = modes ? modes->GetRedGreenColormap() : nullptr;
        colormap = redGreen && redGreen->IsValid() ? redGreen : &greyRamp;
    }
    return colormap;
}

void VolumeRenderer::UploadVolumeTexture(Image3d* volume, unsigned step, bool gaussian)
{
    const unsigned* dims = volume->GetDimensions();
    // Tests sizes with the proxy before allocating. Example: 1000 x 800 x 600 voxels try full size
    // at step 1; if the driver refuses, step 2 tries 500 x 400 x 300, and so on.
    for (;; step *= 2)
    {
        // Doubling past the largest step wraps to 0, which fits nothing.
        unsigned sides[3] = {0, 0, 0};
        for (int axis = 0; axis < 3 && step != 0; ++axis)
            sides[axis] = dims[axis] / step;
        if (sides[0] == 0 || sides[1] == 0 || sides[2] == 0)
            throw std::runtime_error(CouldNotCreateTexture);
        glTexImage3D(GL_PROXY_TEXTURE_3D, 0, 4, TextureSide(sides[0]), TextureSide(sides[1]), TextureSide(sides[2]),
                     0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        CheckGLError("3d texture proxy load", true);
        GLint width = -1, height = -1, depth = -1;
        glGetTexLevelParameteriv(GL_PROXY_TEXTURE_3D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_PROXY_TEXTURE_3D, 0, GL_TEXTURE_HEIGHT, &height);
        glGetTexLevelParameteriv(GL_PROXY_TEXTURE_3D, 0, GL_TEXTURE_DEPTH, &depth);
        CheckGLError("3d texture proxy read", true);
        // A proxy that the driver cannot hold reports zero width, height and depth, so any zero
        // means trying a coarser step.
        if (width > 0 && height > 0 && depth > 0)
            break;
    }

    // The texture holds bytes: other voxel types are scaled into them first.
    std::unique_ptr<Image3d> bytes;
    Image3d* source = volume;
    if (volume->PixelType() != typeid(unsigned char))
    {
        bytes = ScaleVoxelsToBytes(*volume);
        source = bytes.get();
    }
    // Every step-th voxel, so that the texture holds what the proxy tested
    // and the preferred size caps it.
    std::unique_ptr<Image3d> subsampled;
    if (step > 1)
    {
        subsampled = Image3d::Create(typeid(unsigned char));
        // Smoothing is asked for only up to the largest step the kernels cover.
        source->Subsample(step, subsampled.get(), gaussian && step <= LargestSmoothedStep);
        source = subsampled.get();
    }

    const unsigned* voxels = source->GetDimensions();
    std::uint64_t voxelCount = std::uint64_t{voxels[0]} * voxels[1] * voxels[2];
    // The source must hold at least as many voxels as its dimensions claim before GL reads from
    // it.
    if (!source->ConstData() || source->GetVoxelCount() < voxelCount)
        throw std::runtime_error(CouldNotCreateTexture);
    int sides[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        sides[axis] = TextureSide(voxels[axis]);
        dataDimensions[axis] = static_cast<int>(voxels[axis]);
        // The share of each texture axis the voxels fill; for example, 200 voxels on a 256-texel
        // side give 0.78125. The ray-casting program and the volume box receive these.
        textureFractions[axis] = static_cast<float>(voxels[axis]) / static_cast<float>(sides[axis]);
    }
    // Allocates the full power-of-two texture with one luminance channel, then fills only the
    // voxel block at the origin.
    glTexImage3D(GL_TEXTURE_3D, 0, 1, sides[0], sides[1], sides[2], 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, nullptr);
    CheckGLError("3d texture initialization", true);
    glTexSubImage3D(GL_TEXTURE_3D, 0, 0, 0, 0, static_cast<GLsizei>(voxels[0]), static_cast<GLsizei>(voxels[1]),
                    static_cast<GLsizei>(voxels[2]), GL_LUMINANCE, GL_UNSIGNED_BYTE, source->ConstData());
    ClearTexelsBeyond(voxels, sides);
    CheckGLError("3d texture load", true);
}

void VolumeRenderer::DrawScreenQuad(int width, int height)
{
    GLBeginEndScope quads(GL_QUADS);
    glColor3f(0, 0, 0);
    // Texture coordinates 0 to 1 cover the whole offscreen target, so the 512 x 512 image
    // stretches over width x height pixels.
    glTexCoord2f(0, 0);
    glVertex2i(0, 0);
    glColor3f(1, 0, 0);
    glTexCoord2f(1, 0);
    glVertex2i(width, 0);
    glColor3f(1, 1, 0);
    glTexCoord2f(1, 1);
    glVertex2i(width, height);
    glColor3f(0, 1, 0);
    glTexCoord2f(0, 1);
    glVertex2i(0, height);
}

float VolumeRenderer::RenderVolume(int x, int y)
{
    if (!currentVolume)
        return 1.0f;
    int width = view->GetWidth();
    int height = view->GetHeight();
    // Checked before the guard exists, so a throw here has changed no GL state.
    if (!GLEW_VERSION_2_0)
        throw std::runtime_error("OpenGL 2.0 required.");
    if (!GLEW_EXT_framebuffer_object)
        throw std::runtime_error("OpenGL framebuffer extension not available.");
    bool dataMode = IsDataMode();
    bool picking = x >= 0 && y >= 0;

    // From here on the guard restores the viewport, framebuffer and program on every return and
    // every throw.
    FrameStateGuard guard;
    // The order matters: the offscreen framebuffer is bound first, then the transfer table and
    // volume texture are refreshed, and programs link only once a texture exists.
    SetUpFramebuffer();
    UpdateTransferFunction(dataMode);
    UpdateVolumeTexture();
    // Without a texture there is nothing to cast rays through.
    if (!textureValid)
        return picking ? 1.0f : 0.0f;
    SetUpPrograms(dataMode);

    glColor4f(1, 1, 1, 1);
    ClippedVolumeBox box(*view->GetModel(), *view->GetAtlasSpace(), textureFractions);
    guard.PushViewport();
    // The offscreen passes draw into the whole 512 x 512 target; the window's viewport returns
    // with PopViewport.
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    DrawExitPoints(box);
    CastRays(box);
    guard.PopViewport();

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    guard.BindOuterFramebuffer();
    // A pick clears the outer framebuffer, so the depth read back belongs to the volume alone.
    if (picking)
    {
        if (guard.DrawsToWindow())
            glDrawBuffer(GL_BACK);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Data volumes lie over the scene without hiding what comes later.
    Composite(width, height, picking || !dataMode);
    if (!picking)
        return 0.0f;
    // Flushes the frame's commands before the pixel is read back.
    glFlush();
    if (guard.DrawsToWindow())
        glReadBuffer(GL_BACK);
    float depth = 1.0f;
    // The pixel coordinates run y upwards, in the outer framebuffer.
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    return depth;
}

void VolumeRenderer::SetUpFramebuffer()
{
    // Created once; later frames only bind it.
    if (framebuffer)
    {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer.Get());
        return;
    }
    framebufferWidth = FramebufferSide;
    framebufferHeight = FramebufferSide;
    GLuint name = 0;
    glGenFramebuffersEXT(1, &name);
    framebuffer.Reset(name);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer.Get());
    DefineFrameTexture(backFaceTexture, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, backFaceTexture.Get(), 0);
    DefineFrameTexture(depthTexture, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
    // Compare mode is off and the depth is read as intensity, so sampling gives the stored depth
    // in every channel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_INTENSITY);
    DefineFrameTexture(imageTexture, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void VolumeRenderer::UpdateTransferFunction(bool dataMode)
{
    if (!transferDirty)
        return;
    // The table has 256 RGBA entries; the colormap is used only in data mode.
    TransferTable table = BuildTransferTable(window, dataMode ? GetDataColormap() : nullptr);
    if (!transferTexture)
        transferTexture.Reset(GenerateTexture());
    // Clamp to edge, where GL 1.2 offers it, keeps linear filtering at the ends of the table from
    // blending in the border colour.
    GLint wrap = GLEW_VERSION_1_2 ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    glBindTexture(GL_TEXTURE_1D, transferTexture.Get());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    SetFiltersAndWrap(GL_TEXTURE_1D, wrap);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA8, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, table.data());
    glBindTexture(GL_TEXTURE_1D, 0);
    transferDirty = false;
}

void VolumeRenderer::UpdateVolumeTexture()
{
    if (!volumeDirty)
        return;
    if (!volumeTexture)
        volumeTexture.Reset(GenerateTexture());
    // Lets byte rows of any width upload without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_3D, volumeTexture.Get());
    SetFiltersAndWrap(GL_TEXTURE_3D, GL_CLAMP);
    const GLfloat border[4] = {0, 0, 0, 0};
    // Under GL_CLAMP, linear filtering at the texture's edges blends with this border colour,
    // which is kept at zero.
    glTexParameterfv(GL_TEXTURE_3D, GL_TEXTURE_BORDER_COLOR, border);
    CheckGLError("3d texture setup", true);

    const unsigned* dims = currentVolume->GetDimensions();
    unsigned largest = std::max({dims[0], dims[1], dims[2]});
    int limit = VolumeTextureLimit(UserPreferences::Instance()->GetVolumeRenderingTextureSize());
    // The starting step comes from the largest dimension and the texture size preference.
    unsigned step = ChooseVolumeTextureStep(largest, limit);
    textureValid = false;
    // Each failed upload doubles the step, on top of any doubling inside UploadVolumeTexture's
    // proxy loop.
    for (int attempt = 0; attempt < UploadAttempts && !textureValid; ++attempt)
    {
        try
        {
            UploadVolumeTexture(currentVolume, step, true);
            textureValid = true;
        }
        catch (const std::exception&)
        {
            step *= 2;
        }
    }
    glBindTexture(GL_TEXTURE_3D, 0);
    // The ray step depends on the uploaded width in voxels, so it is computed only after an upload
    // succeeds.
    if (textureValid)
        stepSize = ComputeRayStepSize(view->GetAtlasSpace()->GetDimensions(), static_cast<unsigned>(dataDimensions[0]),
                                      largest, std::max(framebufferWidth, framebufferHeight), limit);
    // Cleared even when every attempt failed, so a volume that cannot be uploaded is not retried
    // on each frame. It stays without a texture until the volume changes again.
    volumeDirty = false;
}

void VolumeRenderer::SetUpPrograms(bool dataMode)
{
    std::filesystem::path folder = std::filesystem::path(GetProgramDataDirectory()) / "Shaders";
    // The back-face program has only a vertex shader.
    SetUpProgram(backFaceProgram, backFaceProgramReady, {{GL_VERTEX_SHADER, folder / "raycast_vertex_back.vs"}});
    // The mode of the first frame that links picks the fragment shader.
    SetUpProgram(rayCastProgram, rayCastProgramReady,
                 {{GL_VERTEX_SHADER, folder / "raycast_vertex.vs"},
                  {GL_FRAGMENT_SHADER, folder / (dataMode ? "raycast_fragment_mip.frag" : "raycast_fragment.frag")}});
    SetUpProgram(compositeProgram, compositeProgramReady,
                 {{GL_VERTEX_SHADER, folder / "raycast_vertex.vs"}, {GL_FRAGMENT_SHADER, folder / "depth_fragment.frag"}});
}

void VolumeRenderer::DrawExitPoints(const ClippedVolumeBox& box)
{
    AttachTargets(backFaceTexture.Get(), depthTexture.Get(), "Back face framebuffer object not ready.");
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    // Culling front faces leaves only the far side of the box in the target.
    glCullFace(GL_FRONT);
    box.DrawFaces();
    glDisable(GL_CULL_FACE);
    // Section planes are drawn with culling off, so they show from either side.
    box.DrawSectionPlanes();

    AtlasSpace* space = view->GetAtlasSpace();
    const unsigned* size = space->GetDimensions();
    // The box and the planes above are drawn before this program is in use; only the meshes go
    // through it.
    backFaceProgram.Use();
    glUniform3f(Uniform(backFaceProgram, "volumeSize"), static_cast<float>(size[0]), static_cast<float>(size[1]),
                static_cast<float>(size[2]));
    BrainExpressionModel* model = view->GetModel();
    // Opaque meshes are drawn into the same target between the view's SetClipPlanes calls;
    // translucent ones are left out.
    if (model->GetMeshDisplayStyle() != MeshStyleTranslucent)
    {
        view->SetClipPlanes(true);
        if (auto* meshes = dynamic_cast<BrainMeshSet*>(space->GetMeshSet()))
            meshes->Draw(model->GetAtlasStructures(), model->GetHighlightedStructure(), false, 0);
        view->SetClipPlanes(false);
    }
    // Culling goes back on for CastRays, which culls back faces.
    glEnable(GL_CULL_FACE);
}

void VolumeRenderer::CastRays(const ClippedVolumeBox& box)
{
    AttachTargets(imageTexture.Get(), depthTexture.Get(), "Depth framebuffer object not ready.");
    // The depth texture is shared with the exit pass, so it is cleared again.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // With blending off, the image texture takes the shader's output as it is.
    glDisable(GL_BLEND);

    const unsigned* size = view->GetAtlasSpace()->GetDimensions();
    rayCastProgram.Use();
    glUniform1f(Uniform(rayCastProgram, "stepSize"), stepSize);
    glUniform1f(Uniform(rayCastProgram, "transparency"), transparency);
    glUniform3f(Uniform(rayCastProgram, "volumeSize"), static_cast<float>(size[0]), static_cast<float>(size[1]),
                static_cast<float>(size[2]));
    glUniform3f(Uniform(rayCastProgram, "volumeTextureFraction"), textureFractions[0], textureFractions[1],
                textureFractions[2]);
    // Units 2, 1 and 0 hold the transfer table, the back faces and the volume. Unit 0 is bound
    // last, so it is the active unit when the box is drawn.
    BindTextureUnit(GL_TEXTURE2, GL_TEXTURE_1D, transferTexture.Get());
    glUniform1i(Uniform(rayCastProgram, "transferFunction"), 2);
    BindTextureUnit(GL_TEXTURE1, GL_TEXTURE_2D, backFaceTexture.Get());
    glUniform1i(Uniform(rayCastProgram, "backFace"), 1);
    BindTextureUnit(GL_TEXTURE0, GL_TEXTURE_3D, volumeTexture.Get());
    glUniform1i(Uniform(rayCastProgram, "dataVolume"), 0);

    // Culling back faces draws the near side of the box.
    glCullFace(GL_BACK);
    box.DrawFaces();
    glDisable(GL_CULL_FACE);
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_1D, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindTexture(GL_TEXTURE_3D, 0);
}

void VolumeRenderer::Composite(int width, int height, bool writeDepth)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit per window pixel, so the quad from 0,0 to width,height fills the window.
    gluOrtho2D(0, width, 0, height);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    if (!writeDepth)
        glDepthMask(GL_FALSE);
    compositeProgram.Use();
    BindTextureUnit(GL_TEXTURE1, GL_TEXTURE_2D, depthTexture.Get());
    glUniform1i(Uniform(compositeProgram, "depthMap"), 1);
    BindTextureUnit(GL_TEXTURE0, GL_TEXTURE_2D, imageTexture.Get());
    glUniform1i(Uniform(compositeProgram, "imageTexture"), 0);
    DrawScreenQuad(width, height);
    if (!writeDepth)
        glDepthMask(GL_TRUE);
    // Ends with blending off and lighting on, whatever they were before the frame.
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
}
