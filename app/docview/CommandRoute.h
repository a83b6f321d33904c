#pragma once

#include <vector>

class CommandState;
class CommandTarget;

// The objects a command of a window passes, in order: the active view, its
// document, the frame, the application. The first that carries the command
// gets it.
class CommandRoute
{
public:
    // Null targets are left out.
    explicit CommandRoute(std::vector<const CommandTarget*> targets);

    // The first update handler on the route sets the state; without one, the
    // command is enabled exactly when some target has a handler for it.
    void Update(int id, CommandState& state) const;
    bool IsEnabled(int id) const;

    // Runs the first handler on the route, unless the command is disabled.
    // False when nothing ran.
    bool Run(int id) const;

private:
    std::vector<const CommandTarget*> targets;
};
