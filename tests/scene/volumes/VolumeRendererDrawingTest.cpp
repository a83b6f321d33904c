/*
 * Draws a VolumeRenderer into a 32 x 32 offscreen view of an atlas space. It checks the composited
 * colours, the depths the renderer writes or picks, clipping by section and cutting planes, and
 * that the GL state it touches is restored. The fixture builds a byte volume that is bright only
 * in its middle third, plus the same shape as floats for data mode. LookDownZ must run before each
 * Render to set the projection and clear colour and depth. Two subclasses hook
 * UploadVolumeTexture: one throws for its first uploads to drive the retry at larger steps, the
 * other reads the uploaded texture back.
 */
#include "../BrainSceneFixture.h"

#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/Image3d.h"
#include "core/Folders.h"
#include "core/UserPreferences.h"
#include "platform/SettingsStore.h"
#include "scene/space/BrainSceneView.h"
#include "scene/volumes/VolumeRenderer.h"

#include "support/ScopedEnvironment.h"
#include "support/ThrownText.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int ViewSize = 32;
// Alpha is in the high byte: this is the cleared colour (0, 0, 0, 1) as ReadPixels returns it.
const std::uint32_t opaqueBlack = 0xFF000000;

// Fails the refused attempts, then uploads as usual.
class RefusingVolumeRenderer : public VolumeRenderer
{
public:
    // refusals is how many of the first uploads throw before the base upload is called.
    RefusingVolumeRenderer(BrainSceneView* view, Image3d* volume, int refusals)
        : VolumeRenderer(view, volume), refusals(refusals)
    {
    }

    // Every step asked for, in order, whether it was refused or uploaded.
    std::vector<unsigned> steps;

protected:
    // With refusals 1, the first call (step 1) throws and the second (step 2) reaches the real
    // upload, so steps ends as {1, 2}.
    void UploadVolumeTexture(Image3d* volume, unsigned step, bool gaussian) override
    {
        steps.push_back(step);
        if (static_cast<int>(steps.size()) <= refusals)
            throw std::runtime_error("refused");
        VolumeRenderer::UploadVolumeTexture(volume, step, gaussian);
    }

private:
    int refusals;
};

// Reads back what each upload left in the texture, x fastest.
class TexelReadingVolumeRenderer : public VolumeRenderer
{
public:
    using VolumeRenderer::VolumeRenderer;

    std::vector<std::uint8_t> texels;
    GLint sides[3] = {0, 0, 0};

    // Index x + width * (y + height * z): x varies fastest, then y, then z.
    std::uint8_t Texel(int x, int y, int z) const
    {
        return texels[static_cast<std::size_t>(x + sides[0] * (y + sides[1] * z))];
    }

protected:
    void UploadVolumeTexture(Image3d* volume, unsigned step, bool gaussian) override
    {
        VolumeRenderer::UploadVolumeTexture(volume, step, gaussian);
        // Sizes of level 0 of whichever 3D texture is bound after the base upload.
        glGetTexLevelParameteriv(GL_TEXTURE_3D, 0, GL_TEXTURE_WIDTH, &sides[0]);
        glGetTexLevelParameteriv(GL_TEXTURE_3D, 0, GL_TEXTURE_HEIGHT, &sides[1]);
        glGetTexLevelParameteriv(GL_TEXTURE_3D, 0, GL_TEXTURE_DEPTH, &sides[2]);
        texels.assign(static_cast<std::size_t>(sides[0]) * sides[1] * sides[2], 0);
        // Alignment 1 keeps rows unpadded, so the read fills exactly width * height * depth bytes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_3D, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, texels.data());
    }
};

// The demo mouse atlas's space (33 x 20 x 28 voxels) in a view of 32 x 32
// pixels, looked at down z with the whole space filling the view, and a
// volume of that size that is 0 but for a cube of 255 in its middle third.
// No structure or section plane is shown, so rays cross the whole box; the
// preferred texture size of 64 keeps them to 64 samples on llvmpipe.
class VolumeRendererDrawingTest : public BrainSceneTest
{
protected:
    void SetUp() override
    {
        Open({"--id", "378", "--service-base", "http://127.0.0.1:9"}, ViewSize, ViewSize);
        // Written before the preferences instance is destroyed, so a new instance sees the size
        // 64.
        SettingsStore::Instance().WriteProfileInt("Settings", "VolumeRenderingTextureSize", 64);
        UserPreferences::DestroyInstance();
        space = atlas->GetSpace(0);
        view = std::make_unique<BrainSceneView>(renderer.get(), space);
        view->SetViewport(0, 0, ViewSize, ViewSize);
        model->SetAtlasStructures(atlas->GetOntology()->CreateStructureMask(), false);
        for (int axis = 0; axis < 3; ++axis)
            model->SetMprPlaneVisible(axis, false, false);

        const unsigned* dims = space->GetDimensions();
        for (int axis = 0; axis < 3; ++axis)
            size[axis] = static_cast<int>(dims[axis]);
        cube = Image3d::Create(typeid(unsigned char));
        cube->Resize(dims, spacing);
        auto* voxels = static_cast<std::uint8_t*>(cube->Data());
        cubeValues.assign(cube->GetVoxelCount(), 0.0f);
        // The bright range is [n/3, 2n/3) on each axis: x 11 to 21, y 6 to 12 and z 9 to 17 for 33
        // x 20 x 28.
        for (int z = size[2] / 3; z < 2 * size[2] / 3; ++z)
            for (int y = size[1] / 3; y < 2 * size[1] / 3; ++y)
                for (int x = size[0] / 3; x < 2 * size[0] / 3; ++x)
                {
                    std::size_t i = static_cast<std::size_t>(x + size[0] * (y + size[1] * z));
                    voxels[i] = 255;
                    cubeValues[i] = 1.0f;
                }
    }

    void TearDown() override { view.reset(); }

    void LookDownZ()
    {
        glViewport(0, 0, ViewSize, ViewSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Near -(s + 1) and far 1 put plane z at window depth (s + 1 - z) / (s + 2), the value
        // DepthOfPlane returns. With s 28, z 18 gives 11/30, so a larger z lies nearer the viewer.
        glOrtho(0, size[0], 0, size[1], -(size[2] + 1), 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // The window depth of the plane z of the space in LookDownZ's view.
    float DepthOfPlane(float z) const { return (static_cast<float>(size[2]) + 1 - z) / (static_cast<float>(size[2]) + 2); }

    // Pixels with x and y upwards from the lower-left corner.
    std::uint32_t Pixel(const std::vector<std::uint32_t>& pixels, int x, int y)
    {
        // ReadPixels gives the top row first, hence the row flip.
        return pixels[static_cast<std::size_t>((ViewSize - 1 - y) * ViewSize + x)];
    }

    float DepthAt(int x, int y)
    {
        // Starts at -1 so that a failed read shows as a value outside the depth range.
        float depth = -1;
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        return depth;
    }

    static int Red(std::uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }

    AtlasSpace* space = nullptr;
    std::unique_ptr<BrainSceneView> view;
    // Dimensions of the space in voxels, filled in SetUp.
    int size[3] = {0, 0, 0};
    const float spacing[3] = {100, 100, 100};
    std::unique_ptr<Image3d> cube;
    std::vector<float> cubeValues;
};

TEST_F(VolumeRendererDrawingTest, ABrightCubeLightsTheCompositeInsidePicksItsFaceAndHidesBeyondPlanes)
{
    VolumeRenderer empty(view.get());
    EXPECT_EQ(empty.PickDepth(ViewSize / 2, ViewSize / 2), 1.0f) << "no volume";

    VolumeRenderer volume(view.get(), cube.get());
    LookDownZ();
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    volume.Render();
    std::vector<std::uint32_t> pixels = framebuffer->ReadPixels();
    EXPECT_GT(Red(Pixel(pixels, ViewSize / 2, ViewSize / 2)), 200);
    EXPECT_EQ(Pixel(pixels, 2, 2), opaqueBlack);
    EXPECT_EQ(Pixel(pixels, ViewSize - 3, ViewSize - 3), opaqueBlack);
    // Pixel y 3 is about voxel row 1.9 of 20, below the cube's rows 6 to 12.
    EXPECT_EQ(Pixel(pixels, ViewSize / 2, 3), opaqueBlack) << "below the cube";

    // The largest side is within the preferred 64: step 1, no subsampling.
    EXPECT_EQ((std::vector<int>(volume.GetDataDimensions(), volume.GetDataDimensions() + 3)),
              (std::vector<int>(size, size + 3)));
    // The texture sides are 256, so each fraction is the data's share of a side: 33/256 along x.
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_FLOAT_EQ(volume.GetTextureFractions()[axis], static_cast<float>(size[axis]) / 256);

    GLint after = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &after);
    EXPECT_EQ(after, target) << "the frame's own target is bound again";
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], ViewSize);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The face nearest the viewer is plane 2 * 28 / 3 = 18, at depth 11/30.
    float front = DepthOfPlane(static_cast<float>(2 * size[2] / 3));
    float depth = volume.PickDepth(ViewSize / 2, ViewSize / 2);
    EXPECT_LT(depth, 1.0f);
    EXPECT_NEAR(depth, front, 2.0f / static_cast<float>(size[2])) << "within two voxels of the face";
    EXPECT_EQ(DepthAt(2, 2), 1.0f) << "picking leaves only the volume's depth";

    // The cube lies below z 0.8: a section plane there ends the rays before
    // they reach it, and so does a cutting plane that starts the box there.
    model->SetMprPlanePosition(2, 0.8f, false);
    // 0.8 of 28 slices is z 22.4, nearer the viewer than the cube's face at 18.
    model->SetMprPlaneVisible(2, true, false);
    LookDownZ();
    volume.Render();
    EXPECT_EQ(Pixel(framebuffer->ReadPixels(), ViewSize / 2, ViewSize / 2), opaqueBlack) << "section plane";
    model->SetMprPlaneVisible(2, false, false);
    model->SetCuttingPlane(2, 0.8f, true, false);
    LookDownZ();
    volume.Render();
    EXPECT_EQ(Pixel(framebuffer->ReadPixels(), ViewSize / 2, ViewSize / 2), opaqueBlack) << "cutting plane";
}

TEST_F(VolumeRendererDrawingTest, DataModeKeepsTheDepthAnatomyModeWritesIt)
{
    const int dims[3] = {size[0], size[1], size[2]};
    VolumeRenderer data(view.get());
    data.SetVolume(cubeValues.data(), dims, spacing, 1.0f, true, false);
    ASSERT_TRUE(data.IsDataMode());
    LookDownZ();
    data.Render();
    // The maximum, 255, takes the red-green map's last entry, pure red, half
    // opaque by its brightness.
    std::uint32_t centre = Pixel(framebuffer->ReadPixels(), ViewSize / 2, ViewSize / 2);
    EXPECT_NEAR(Red(centre), 127, 2);
    EXPECT_EQ(centre & 0xFFFF00, 0u);
    // Data mode renders without writing depth, so the centre keeps the cleared 1.
    EXPECT_EQ(DepthAt(ViewSize / 2, ViewSize / 2), 1.0f);
    float picked = data.PickDepth(ViewSize / 2, ViewSize / 2);
    // The cube's back face is plane 9, at depth 20/30; the picked depth lies in front of it.
    EXPECT_LT(picked, DepthOfPlane(static_cast<float>(size[2] / 3))) << "picking writes the depth of the maximum";

    VolumeRenderer anatomy(view.get(), cube.get());
    LookDownZ();
    anatomy.Render();
    EXPECT_NEAR(DepthAt(ViewSize / 2, ViewSize / 2), DepthOfPlane(static_cast<float>(2 * size[2] / 3)),
                2.0f / static_cast<float>(size[2]));
    EXPECT_EQ(DepthAt(2, 2), 1.0f) << "only where the volume is";
}

class VolumeRendererWithoutRedGreenMapTest : public VolumeRendererDrawingTest
{
protected:
    void SetUp() override
    {
        // Assigned before the base SetUp, which opens the atlas, so the red-green map is gone when
        // the atlas folder is read.
        prepareAtlas = [](const fs::path& atlasFolder) { fs::remove(atlasFolder / "Colormaps" / "rg.map"); };
        VolumeRendererDrawingTest::SetUp();
    }
};

TEST_F(VolumeRendererWithoutRedGreenMapTest, DataModeFallsBackToTheGreyRamp)
{
    const int dims[3] = {size[0], size[1], size[2]};
    VolumeRenderer data(view.get());
    data.SetVolume(cubeValues.data(), dims, spacing, 1.0f, true, true);
    LookDownZ();
    data.Render();
    std::uint32_t centre = Pixel(framebuffer->ReadPixels(), ViewSize / 2, ViewSize / 2);
    EXPECT_EQ(centre, 0xFFFFFFFFu) << "the grey ramp's last entry, opaque white";
}

TEST_F(VolumeRendererDrawingTest, ARefusedUploadRetriesAtALargerStep)
{
    RefusingVolumeRenderer volume(view.get(), cube.get(), 1);
    LookDownZ();
    volume.Render();
    // One refusal: step 1 throws and step 2 uploads, halving each side, so 33, 20 and 28 become
    // 16, 10 and 14.
    EXPECT_EQ(volume.steps, (std::vector<unsigned>{1, 2}));
    EXPECT_EQ((std::vector<int>(volume.GetDataDimensions(), volume.GetDataDimensions() + 3)),
              (std::vector<int>{size[0] / 2, size[1] / 2, size[2] / 2}))
        << "step 2 takes every second voxel";
    // Smoothed at half the size, the cube's middle is still bright.
    EXPECT_GT(Red(Pixel(framebuffer->ReadPixels(), ViewSize / 2, ViewSize / 2)), 150);
}

TEST_F(VolumeRendererDrawingTest, ThePreferredTextureSizeCapsTheVolumeAndTheTexelsBeyondItAreEmpty)
{
    // 130 voxels across under the preferred 64: every fourth voxel.
    const unsigned dims[3] = {130, 41, 57};
    // Step 2 would leave 65 voxels across, more than 64, so step 4 is used and 130, 41 and 57
    // become 32, 10 and 14.
    std::unique_ptr<Image3d> wide = Image3d::Create(typeid(unsigned char));
    wide->Resize(dims, spacing);
    std::fill_n(static_cast<std::uint8_t*>(wide->Data()), wide->GetVoxelCount(), std::uint8_t{200});
    TexelReadingVolumeRenderer volume(view.get(), wide.get());
    LookDownZ();
    volume.Render();
    EXPECT_EQ((std::vector<int>(volume.GetDataDimensions(), volume.GetDataDimensions() + 3)),
              (std::vector<int>{32, 10, 14}));
    EXPECT_EQ((std::vector<GLint>(volume.sides, volume.sides + 3)), (std::vector<GLint>{256, 256, 256}));
    EXPECT_FLOAT_EQ(volume.GetTextureFractions()[0], 32.0f / 256);
    ASSERT_FALSE(volume.texels.empty());
    EXPECT_GT(volume.Texel(16, 5, 7), 150) << "the volume's inside";
    // Checks the first texel past the data on each axis (index 32, 10 or 14) and where those faces
    // meet. The 256-wide texture must read 0 beyond the data.
    for (int a = 0; a <= 32; ++a)
        for (int b = 0; b <= 10; ++b)
            for (int c = 0; c <= 14; ++c)
            {
                const bool beyond = a == 32 || b == 10 || c == 14;
                if (!beyond)
                    continue;
                ASSERT_EQ(volume.Texel(a, b, c), 0) << a << " " << b << " " << c;
            }
}

TEST_F(VolumeRendererDrawingTest, WhenEveryUploadFailsTheFrameDrawsNothing)
{
    RefusingVolumeRenderer volume(view.get(), cube.get(), 5);
    LookDownZ();
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    volume.Render();
    // Five attempts, with the step doubling each time, and then the renderer gives up.
    EXPECT_EQ(volume.steps, (std::vector<unsigned>{1, 2, 4, 8, 16}));
    EXPECT_EQ(volume.PickDepth(ViewSize / 2, ViewSize / 2), 1.0f);
    EXPECT_EQ(volume.steps.size(), 5u) << "not tried again until the volume changes";
    // Nothing is drawn: every pixel keeps the cleared opaque black.
    for (std::uint32_t pixel : framebuffer->ReadPixels())
        ASSERT_EQ(pixel, opaqueBlack);
    GLint after = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &after);
    EXPECT_EQ(after, target);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(VolumeRendererDrawingTest, AFailingStepRestoresTheStateAndTheFixedShaderIsPickedUp)
{
    // Copies the shipped shaders under run/Data and breaks depth_fragment.frag with a syntax
    // error. The test then runs from run, so the shaders load from there once the folder caches
    // are reset.
    fs::path shipped = fs::path(GetProgramDataDirectory()) / "Shaders";
    fs::path run = folder / "run";
    fs::create_directories(run / "Data");
    fs::copy(shipped, run / "Data" / "Shaders");
    folder.Write("run/Data/Shaders/depth_fragment.frag", "#version 120\nvoid main() { gl_FragColor = }\n");
    ScopedWorkingDirectory workingDirectory(run.string());
    ResetFolderCaches();

    VolumeRenderer volume(view.get(), cube.get());
    LookDownZ();
    GLint target = 0;
    GLint stackDepth = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &stackDepth);
    std::string error = ThrownText<std::runtime_error>([&] { volume.Render(); });
    // rfind at position 0 matches only at the start, so the message must begin with the prefix.
    EXPECT_EQ(error.rfind("Could not compile shader. ", 0), 0u) << error;

    // Each state the failed Render changed must be back: the framebuffer binding, the attribute
    // stack depth, no program bound, and the viewport.
    GLint after = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &after);
    EXPECT_EQ(after, target);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &after);
    EXPECT_EQ(after, stackDepth);
    glGetIntegerv(GL_CURRENT_PROGRAM, &after);
    EXPECT_EQ(after, 0);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], ViewSize);
    EXPECT_EQ(viewport[3], ViewSize);

    // With the shipped shader restored, the same renderer compiles it on the next Render and draws
    // the cube.
    fs::copy_file(shipped / "depth_fragment.frag", run / "Data" / "Shaders" / "depth_fragment.frag",
                  fs::copy_options::overwrite_existing);
    volume.Render();
    EXPECT_GT(Red(Pixel(framebuffer->ReadPixels(), ViewSize / 2, ViewSize / 2)), 200);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Reset again so that later code does not keep folders found under run.
    ResetFolderCaches();
}

}
