#pragma once

#include <string>

// What the driver offers that decides between buffer objects and immediate
// mode for vertex-coloured meshes. Tests set it to cover both paths.
struct MeshDrawingCapabilities
{
    bool version15 = true;
    bool version21 = true;
    std::string vendor;

    // Buffer objects are missing before OpenGL 1.5 and unreliable on Intel
    // drivers before 2.1.
    bool UsesImmediateMode() const
    {
        return !version15 || (vendor.find("Intel") != std::string::npos && !version21);
    }
};

// The current context's; a context must be current.
MeshDrawingCapabilities ReadMeshDrawingCapabilities();
