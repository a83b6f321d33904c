// Draws the demo atlas's scene once through the scene renderer in the
// offscreen context and writes the frame as a PNG, to look at:
//   scene-smoke <out.png> [--large] [--points] [--width W] [--height H]

#include "PngFile.h"
#include "SceneFrameScene.h"

#include "scene/renderer/SceneFactories.h"

#include "support/OffscreenGLContext.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <out.png> [--large] [--points] [--width W] [--height H]\n", argv[0]);
        return 2;
    }
    bool large = false;
    bool points = false;
    int width = 1000;
    int height = 700;
    for (int i = 2; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--large")
            large = true;
        else if (option == "--points")
            points = true;
        else if (option == "--width" && i + 1 < argc)
            width = std::atoi(argv[++i]);
        else if (option == "--height" && i + 1 < argc)
            height = std::atoi(argv[++i]);
    }
    // The model reads and writes display settings: keep them off the user's.
    std::filesystem::path settings = std::filesystem::temp_directory_path() / "corvane-scene-smoke-settings";
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
    try {
        OffscreenGLContext context;
        InstallSceneFactories();
        bench::SceneFrameScene scene(large, width, height);
        if (points)
            scene.AddPointDataSet();
        // Turned 30 degrees about the diagonal of x and y, so that the
        // meshes show beside the section planes.
        const float turn[4] = {0.1830127f, 0.1830127f, 0, 0.9659258f};
        scene.GetModel()->SetRotation(turn, true);
        scene.Paint();
        bench::WritePng(argv[1], width, height, scene.ReadPixels());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::filesystem::remove_all(settings);
    return 0;
}
