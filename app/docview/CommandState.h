#pragma once

// What an update handler may set on the menu items and tool buttons of one
// command.
class CommandState
{
public:
    virtual ~CommandState() = default;
    virtual void Enable(bool enabled) = 0;
    virtual void SetCheck(bool checked) = 0;
};
