#pragma once

// What a display draws through. A renderer never swaps buffers: the display
// does after Render.
class GLRenderer
{
public:
    virtual ~GLRenderer() = default;

    // Sets up GL state (lights, materials, depth test) in the display's
    // context, once the renderer is installed.
    virtual void Initialize() = 0;
    // Draws one whole frame into the back buffer.
    virtual void Render() = 0;
    // The drawable size in pixels.
    virtual void Resize(int width, int height) = 0;
    // True when the renderer is being put into a display, false when another
    // takes its place.
    virtual void SetActive(bool active) = 0;
};
