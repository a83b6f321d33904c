#pragma once

class BrainExpressionModel;
class BrainSceneRenderer;
class SearchController;
class wxWindow;

// What the data list asks of the window it sits in.
class DataListPanelHost
{
public:
    virtual ~DataListPanelHost() = default;

    // The model the window shows; null without one.
    virtual BrainExpressionModel* GetModel() const = 0;
    // The parent of the list, its dialogs and its menu; calls queued on it go
    // with it.
    virtual wxWindow& GetPanelParent() = 0;
    // The 3-D scene that shows a data set's images; null before it exists.
    virtual BrainSceneRenderer* GetSceneRenderer() const = 0;
    // Where Find Similar starts its searches; null without a document.
    virtual SearchController* GetSearchController() const = 0;
    // Runs a menu command as the menu bar would.
    virtual void RunCommand(int command) = 0;
};
