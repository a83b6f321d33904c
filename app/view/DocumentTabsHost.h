#pragma once

class BrainExpressionModel;
class CGLView;
class GLRenderer;
class SearchController;

// What the document tabs ask of the window they sit in.
class DocumentTabsHost
{
public:
    virtual ~DocumentTabsHost() = default;

    // The model the window shows; null without one.
    virtual BrainExpressionModel* GetModel() const = 0;
    // The OpenGL window the tabs draw in; null before it exists.
    virtual CGLView* GetGLView() const = 0;
    // Where a tab's searches go; null without a document.
    virtual SearchController* GetSearchController() const = 0;
    // Shows the renderer of the tab come to the front; null is the scene.
    virtual void ActivateRenderer(GLRenderer* renderer) = 0;
    // The renderer of a closed tab, about to go.
    virtual void RendererClosed(GLRenderer* renderer) = 0;
    // Gives the keyboard to the window's OpenGL window.
    virtual void FocusView() = 0;
};
