/*
 * Keeps the route's targets in order and asks them in that order, first for a command's state and
 * then to run it. Run asks for the state first through a private state object, so a command that
 * its update handler disables is never run.
 */
#include "app/docview/CommandRoute.h"

#include "app/docview/CommandState.h"
#include "app/docview/CommandTarget.h"

#include <algorithm>

namespace {

// Records only the enabled flag; check marks do not matter to Run.
class EnabledState : public CommandState
{
public:
    void Enable(bool on) override { enabled = on; }
    void SetCheck(bool) override {}

    bool enabled = true;
};

}

CommandRoute::CommandRoute(std::vector<const CommandTarget*> route)
    : targets(std::move(route))
{
    std::erase(targets, nullptr);
}

void CommandRoute::Update(int id, CommandState& state) const
{
    for (const CommandTarget* target : targets)
        if (target->RunUpdate(id, state))
            return;
    // Reached only when no target has an update handler for the id.
    state.Enable(std::any_of(targets.begin(), targets.end(),
                             [id](const CommandTarget* target) { return target->HasCommandHandler(id); }));
}

bool CommandRoute::IsEnabled(int id) const
{
    EnabledState state;
    Update(id, state);
    return state.enabled;
}

bool CommandRoute::Run(int id) const
{
    // A disabled command does not run, even if a handler for it exists.
    if (!IsEnabled(id))
        return false;
    for (const CommandTarget* target : targets)
        if (target->RunCommand(id))
            return true;
    return false;
}
