#pragma once

class BrainExpressionModel;
class wxWindow;

// Which structure list the side panel shows.
enum class ShownStructureList
{
    None,
    Alphabetical,
    Hierarchical,
};

// What the structure lists ask of the window they sit in.
class StructureListsHost
{
public:
    virtual ~StructureListsHost() = default;

    // The model the window shows; null without one.
    virtual BrainExpressionModel* GetModel() const = 0;
    // The parent of the lists, the header, the find field and the menu.
    virtual wxWindow& GetPanelParent() = 0;
    virtual ShownStructureList GetShownStructureList() const = 0;
    // The 3-D scene is in front: only then do the rows' switches act.
    virtual bool IsDataViewActive() const = 0;
    // Runs a menu command as the menu bar would.
    virtual void RunCommand(int command) = 0;
};
