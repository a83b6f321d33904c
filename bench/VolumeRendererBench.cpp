// The volume ray caster's two hot paths:
// - SetVolume converting a data set's 456 x 320 x 528 floats into voxel
//   bytes, replacing and adding, against memcpy of the same float bytes;
// - a ray-cast frame of a 200 x 160 x 180 volume (three passes at 512 x 512
//   and the composite over a 512 x 512 view), against a minimal one-pass
//   program that marches the same rays (same entry points, step size and
//   compositing, exit found analytically) through the same 3-D texture and
//   transfer table into the same target, in the same llvmpipe context.

#include "BenchSupport.h"
#include "SceneFrameScene.h"

#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/Image3d.h"
#include "core/LargeBuffer.h"
#include "gl/GLShaderProgram.h"
#include "gl/NextPowerOfTwo.h"
#include "scene/layers/ClippedVolumeBox.h"
#include "scene/renderer/SceneFactories.h"
#include "scene/space/BrainSceneView.h"
#include "scene/volumes/VolumeRenderer.h"
#include "scene/volumes/VolumeTransferFunction.h"

#include "support/OffscreenGLContext.h"

#include <GL/glew.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The side in pixels of the view, of the three passes and of the minimal march's target.
constexpr int kSide = 512;

// The fragment shader takes objectPosition as a point in the space's voxels; it divides by
// volumeSize to get 0..1 across the box.
const char* const kMinimalVertex = R"(#version 120
varying vec3 objectPosition;
void main()
{
    objectPosition = gl_Vertex.xyz;
    gl_Position = ftransform();
}
)";

// The ray-cast fragment shader's march, with the exit taken from the box
// along the one view direction instead of a back-face pass.
const char* const kMinimalFragment = R"(#version 120
uniform sampler3D dataVolume;
uniform sampler1D transferFunction;
uniform float stepSize;
uniform float transparency;
uniform vec3 volumeSize;
uniform vec3 volumeTextureFraction;
uniform vec3 rayDirection;
varying vec3 objectPosition;
void main()
{
    vec3 far = max(-objectPosition / rayDirection, (volumeSize - objectPosition) / rayDirection);
    float rayLength = min(min(far.x, far.y), far.z);
    int samples = int(rayLength / stepSize) + 1;
    vec3 position = objectPosition / volumeSize;
    vec3 advance = rayDirection * stepSize / volumeSize;
    float voxelOpacity = 1.0 - transparency;
    vec4 colour = vec4(0.0);
    for (int i = 0; i < 4096; ++i)
    {
        if (i >= samples || colour.a >= 0.99)
            break;
        float value = texture3D(dataVolume, position * volumeTextureFraction).r;
        vec4 entry = texture1D(transferFunction, (value * 255.0 + 0.5) / 256.0);
        if (entry.a > 0.0)
        {
            float alpha = 1.0 - pow(1.0 - entry.a * voxelOpacity, stepSize);
            colour.rgb += (1.0 - colour.a) * alpha * entry.rgb;
            colour.a += (1.0 - colour.a) * alpha;
        }
        position += advance;
    }
    if (colour.a <= 0.0)
        discard;
    gl_FragColor = vec4(colour.rgb / colour.a, colour.a);
}
)";

// SetVolume's input: smooth values around 0..1 with some below 0 and above 1.
struct DataSetVolume
{
    // The dims member is declared before values, so it is already set when values is sized here:
    // 456 × 320 × 528 = 77,045,760 floats, 308,183,040 bytes, and copy gets as many as memcpy's
    // target.
    DataSetVolume() : values(static_cast<std::size_t>(dims[0]) * dims[1] * dims[2]), copy(values.size())
    {
        // The sine's argument runs from 0 to 9.972 and repeats every 9973 values, so the data span
        // about -1.2 to 1.2.
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = std::sin(static_cast<float>(i % 9973) * 0.001f) * 1.2f;
    }

    const int dims[3] = {456, 320, 528};
    const float spacing[3] = {25, 25, 25};
    LargeVector<float> values;
    LargeVector<float> copy;
};

// Three soft blobs in a 200 x 160 x 180 byte volume.
std::unique_ptr<Image3d> MakeBlobs()
{
    // 200 × 160 × 180 = 5,760,000 voxels, one byte each.
    const unsigned dims[3] = {200, 160, 180};
    const float spacing[3] = {1, 1, 1};
    std::unique_ptr<Image3d> volume = Image3d::Create(typeid(unsigned char));
    volume->Resize(dims, spacing);
    // The cast to bytes matches the unsigned char type the volume was created with.
    auto* voxels = static_cast<std::uint8_t*>(volume->Data());
    const float centres[3][3] = {{70, 60, 80}, {130, 100, 90}, {100, 80, 130}};
    for (unsigned z = 0; z < dims[2]; ++z)
        for (unsigned y = 0; y < dims[1]; ++y)
            for (unsigned x = 0; x < dims[0]; ++x)
            {
                float value = 0;
                for (const auto& c : centres)
                {
                    float dx = static_cast<float>(x) - c[0], dy = static_cast<float>(y) - c[1],
                          dz = static_cast<float>(z) - c[2];
                    // Each blob adds 255 at its centre, falling to 255/e, about 94, at a distance
                    // of 30 voxels, since 30² = 900.
                    value += 255.0f * std::exp(-(dx * dx + dy * dy + dz * dz) / 900.0f);
                }
                // Where blobs overlap, the sum can pass 255, so it is clamped first; x varies
                // fastest, then y, then z.
                voxels[x + dims[0] * (y + dims[1] * static_cast<std::size_t>(z))] =
                    static_cast<std::uint8_t>(std::min(value, 255.0f));
            }
    return volume;
}

// The scene's first space at 512 x 512, no structure or section plane shown,
// looked at obliquely so that rays cross the box at a slant.
class RayCastCase
{
public:
    RayCastCase() : scene(false, kSide, kSide), blobs(MakeBlobs())
    {
        BrainExpressionModel* model = scene.GetModel();
        model->SetAtlasStructures(scene.GetAtlas()->GetOntology()->CreateStructureMask(), false);
        for (int axis = 0; axis < 3; ++axis)
            model->SetMprPlaneVisible(axis, false, false);
        // view and space point into the scene, which owns them and outlives every use here.
        view = scene.GetRenderer()->GetViews().front().get();
        view->SetViewport(0, 0, kSide, kSide);
        space = view->GetAtlasSpace();
        volume = std::make_unique<VolumeRenderer>(view, blobs.get());
        // SetUpMinimal reads the model-view matrix that SetUpView loads, so it has to come after
        // it; one ray-cast frame is drawn in between.
        SetUpView();
        DrawRayCastFrame();
        SetUpMinimal();
        std::printf("space %u x %u x %u, step size %.3f voxels, texture fractions %.3f %.3f %.3f\n",
                    space->GetDimensions()[0], space->GetDimensions()[1], space->GetDimensions()[2],
                    volume->GetStepSize(), volume->GetTextureFractions()[0], volume->GetTextureFractions()[1],
                    volume->GetTextureFractions()[2]);
    }

    // glFinish makes the timed frame include the rendering work, not just issuing the calls.
    void DrawRayCastFrame()
    {
        Clear();
        volume->Render();
        glFinish();
    }

    // Building the clipped box is part of each timed minimal frame.
    void DrawMinimalFrame()
    {
        Clear();
        ClippedVolumeBox box(*scene.GetModel(), *space, volume->GetTextureFractions());
        minimal.Use();
        // The transfer table goes on unit 1 and the volume on unit 0, matching the sampler
        // uniforms set in SetUpMinimal.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_1D, transferTexture);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_3D, volumeTexture);
        // Culling back faces leaves only the front faces, where rays enter, so each covered pixel
        // marches one ray once.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // The shader writes straight colour with alpha, so source-alpha blending composites it
        // over the opaque black clear.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        box.DrawFaces();
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        minimal.Unuse();
        glBindTexture(GL_TEXTURE_3D, 0);
        glFinish();
    }

    // The share of the view the volume lit, for the record.
    double LitShare()
    {
        // A pixel counts as lit when any of its low three bytes is nonzero; the top byte is
        // ignored. For example, 65,536 lit of 512 × 512 = 262,144 pixels gives 0.25.
        std::vector<std::uint32_t> pixels = scene.ReadPixels();
        std::size_t lit = 0;
        for (std::uint32_t pixel : pixels)
            lit += (pixel & 0xFFFFFF) != 0;
        return static_cast<double>(lit) / static_cast<double>(pixels.size());
    }

    // The textures have to be deleted while the GL context is current, which is why main resets
    // the case before the context goes.
    ~RayCastCase()
    {
        glDeleteTextures(1, &volumeTexture);
        glDeleteTextures(1, &transferTexture);
    }

private:
    void SetUpView()
    {
        const unsigned* d = space->GetDimensions();
        // The radius is 0.55 of the space's diagonal, a little over half, so the box fits the
        // orthographic view whatever its turn; a 100 × 100 × 100 space gives a diagonal of about
        // 173.2 and a radius of about 95.3.
        float radius = 0.55f * std::sqrt(static_cast<float>(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
        glViewport(0, 0, kSide, kSide);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // A depth range of twice the radius either way keeps every turned corner within the near
        // and far planes.
        glOrtho(-radius, radius, -radius, radius, -2 * radius, 2 * radius);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Applied to vertices in reverse order: the translation moves the space's centre to the
        // origin, then it is turned 25° about y and 30° about x, so that rays cross it at a slant.
        glRotatef(30, 1, 0, 0);
        glRotatef(25, 0, 1, 0);
        glTranslatef(-0.5f * static_cast<float>(d[0]), -0.5f * static_cast<float>(d[1]),
                     -0.5f * static_cast<float>(d[2]));
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
    }

    void Clear()
    {
        // An opaque black clear, so the minimal march blends over the same background as the ray
        // caster; depth is cleared too because SetUpView turns the depth test on.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    void SetUpMinimal()
    {
        // The same texture the renderer uploads: bytes at the volume's size in
        // a zeroed texture of powers of two.
        const unsigned* n = blobs->GetDimensions();
        int sides[3];
        for (int axis = 0; axis < 3; ++axis)
            sides[axis] = NextPowerOfTwo(static_cast<float>(n[axis]), 256);
        std::vector<std::uint8_t> zeros(static_cast<std::size_t>(sides[0]) * sides[1] * sides[2]);
        glGenTextures(1, &volumeTexture);
        glBindTexture(GL_TEXTURE_3D, volumeTexture);
        // Single-byte voxels are packed with no row padding, so unpacking must not assume 4-byte
        // rows.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage3D(GL_TEXTURE_3D, 0, 1, sides[0], sides[1], sides[2], 0, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                     zeros.data());
        glTexSubImage3D(GL_TEXTURE_3D, 0, 0, 0, 0, static_cast<GLsizei>(n[0]), static_cast<GLsizei>(n[1]),
                        static_cast<GLsizei>(n[2]), GL_LUMINANCE, GL_UNSIGNED_BYTE, blobs->ConstData());
        glBindTexture(GL_TEXTURE_3D, 0);

        // The table has 256 RGBA entries, so the shader's (value × 255 + 0.5) / 256 lands on the
        // centre of entry value × 255; clamping keeps the end entries from wrapping.
        TransferTable table = BuildTransferTable(volume->GetTransferWindow(), nullptr);
        glGenTextures(1, &transferTexture);
        glBindTexture(GL_TEXTURE_1D, transferTexture);
        glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA8, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, table.data());
        glBindTexture(GL_TEXTURE_1D, 0);

        minimal.AddShaderFromSource(GL_VERTEX_SHADER, kMinimalVertex);
        minimal.AddShaderFromSource(GL_FRAGMENT_SHADER, kMinimalFragment);
        minimal.Link();
        // Uniforms are set once here, while the program is in use, and keep their values for every
        // later minimal frame.
        GLuint id = minimal.GetProgramId();
        const unsigned* d = space->GetDimensions();
        const float* fractions = volume->GetTextureFractions();
        // The view direction in the space's voxels: minus the third row of
        // the model-view rotation.
        float m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        float direction[3] = {-m[2], -m[6], -m[10]};
        float length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
        minimal.Use();
        glUniform1i(glGetUniformLocation(id, "dataVolume"), 0);
        glUniform1i(glGetUniformLocation(id, "transferFunction"), 1);
        // The same step size as the renderer, so both take the same number of samples along each
        // ray; rayLength / stepSize + 1 samples, for example 201 for a 100-voxel ray at a step of
        // 0.5, up to the shader's 4096 cap or until alpha reaches 0.99.
        glUniform1f(glGetUniformLocation(id, "stepSize"), volume->GetStepSize());
        // The shader's voxel opacity is 1 − 0.7 = 0.3, raised to the step size; with a table alpha
        // of 1 and a step of 0.5 each sample adds 1 − 0.7^0.5, about 0.163.
        glUniform1f(glGetUniformLocation(id, "transparency"), 0.7f);
        glUniform3f(glGetUniformLocation(id, "volumeSize"), static_cast<float>(d[0]), static_cast<float>(d[1]),
                    static_cast<float>(d[2]));
        // Sample positions, 0..1 across the space, are multiplied by these fractions to stay
        // inside the part of the texture that holds voxels.
        glUniform3f(glGetUniformLocation(id, "volumeTextureFraction"), fractions[0], fractions[1], fractions[2]);
        // The shader finds the exit by taking, on each axis, the farther of the two wall distances
        // and then the nearest of the three; at x = 20 in a 100-voxel side with a direction of
        // 0.5, the walls lie at -40 and 160, giving 160.
        glUniform3f(glGetUniformLocation(id, "rayDirection"), direction[0] / length, direction[1] / length,
                    direction[2] / length);
        minimal.Unuse();
    }

    // The scene is declared before blobs and volume, so it is built first; volume is destroyed
    // before blobs, whose image it was given as a pointer.
    bench::SceneFrameScene scene;
    BrainSceneView* view = nullptr;
    AtlasSpace* space = nullptr;
    std::unique_ptr<Image3d> blobs;
    std::unique_ptr<VolumeRenderer> volume;
    GLShaderProgram minimal;
    GLuint volumeTexture = 0;
    GLuint transferTexture = 0;
};

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // XDG_CONFIG_HOME is set to a temporary folder before any renderer is made, so that settings
    // read or written under it stay out of the user's own; the folder is removed at the end.
    std::filesystem::path settings = std::filesystem::temp_directory_path() / "corvane-volume-renderer-settings";
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);

    DataSetVolume data;
    // This renderer has no view and is created and used before the GL context exists; only
    // SetVolume is run on it.
    VolumeRenderer converter(nullptr);
    const std::size_t bytes = data.values.size() * sizeof(float);
    // Each benchmark calls its work once, untimed, before the timed loop, so first allocation and
    // first touch of the voxel bytes are not counted.
    auto steady = [](const char* name, auto work) {
        benchmark::RegisterBenchmark(name, [work](benchmark::State& state) {
            work();
            for (auto _ : state)
                work();
        })->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    steady("set_volume_replace", [&] {
        converter.SetVolume(data.values.data(), data.dims, data.spacing, 1.0f, true, false);
        // ClobberMemory keeps the converted bytes from being treated as unused.
        benchmark::ClobberMemory();
    });
    steady("set_volume_add", [&] {
        converter.SetVolume(data.values.data(), data.dims, data.spacing, 0.9f, false, false);
        benchmark::ClobberMemory();
    });
    steady("memcpy_floats", [&] {
        std::memcpy(data.copy.data(), data.values.data(), bytes);
        benchmark::ClobberMemory();
    });

    OffscreenGLContext context;
    InstallSceneFactories();
    std::unique_ptr<RayCastCase> rays;
    // The case's constructor can throw while loading the scene or building shaders, and then the
    // program stops with exit status 1.
    try
    {
        rays = std::make_unique<RayCastCase>();
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "The ray-cast case could not be set up: %s\n", error.what());
        return 1;
    }
    // The two lit shares are printed before timing, as a check that both frames draw a comparable
    // image; each share is read just after its own frame.
    std::printf("share of the view lit by the minimal march: ");
    rays->DrawMinimalFrame();
    std::printf("%.2f, by the ray caster: ", rays->LitShare());
    rays->DrawRayCastFrame();
    std::printf("%.2f\n", rays->LitShare());
    // A raw pointer is captured because rays lives until after all benchmarks have run.
    RayCastCase* raysCase = rays.get();
    bench::RegisterSteadyDraw("ray_cast_frame", [raysCase] { raysCase->DrawRayCastFrame(); });
    bench::RegisterSteadyDraw("minimal_march", [raysCase] { raysCase->DrawMinimalFrame(); });

    bench::TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    bench::PrintRatiosTo(recorder, "memcpy_floats", "memcpy of the float bytes",
                         {{"SetVolume replacing / memcpy", "set_volume_replace"},
                          {"SetVolume adding (maximum) / memcpy", "set_volume_add"}});
    bench::PrintRatiosTo(recorder, "minimal_march", "a one-pass march of the same rays",
                         {{"ray-cast frame at 512 x 512 / minimal march", "ray_cast_frame"}});
    // The case is dropped here, before the context declared above it goes, since its destructor
    // deletes GL textures.
    rays.reset();
    std::filesystem::remove_all(settings);
    benchmark::Shutdown();
    return 0;
}
