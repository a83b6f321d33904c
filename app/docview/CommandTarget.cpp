/*
 * Keeps a target's command and update handlers as inclusive id ranges, in the order they were
 * added. Both lookups scan those lists and use the first range holding the id, so an earlier range
 * shadows a later one that overlaps it. Running a handler works on a copy of it, because the
 * handler may destroy the target.
 */
#include "app/docview/CommandTarget.h"

#include <algorithm>

namespace {

template <class Entries>
auto FindEntry(const Entries& entries, int id)
{
    // Ranges are inclusive: a range of 100 to 102 answers ids 100, 101 and 102.
    return std::find_if(entries.begin(), entries.end(),
                        [id](const auto& entry) { return entry.first <= id && id <= entry.last; });
}

}

void CommandTarget::OnCommandRange(int first, int last, Handler handler)
{
    // Adding never replaces a range; a range added later than an overlapping one is only reached
    // for ids outside the earlier range.
    commands.push_back({first, last, std::move(handler)});
}

void CommandTarget::OnUpdateCommandRange(int first, int last, UpdateHandler handler)
{
    updates.push_back({first, last, std::move(handler)});
}

bool CommandTarget::HasCommandHandler(int id) const
{
    return FindEntry(commands, id) != commands.end();
}

bool CommandTarget::HasUpdateHandler(int id) const
{
    return FindEntry(updates, id) != updates.end();
}

bool CommandTarget::RunCommand(int id) const
{
    auto entry = FindEntry(commands, id);
    if (entry == commands.end())
        return false;
    // A copy, as the handler may destroy this object and its handlers.
    Handler handler = entry->function;
    handler(id);
    return true;
}

bool CommandTarget::RunUpdate(int id, CommandState& state) const
{
    auto entry = FindEntry(updates, id);
    if (entry == updates.end())
        return false;
    UpdateHandler handler = entry->function;
    handler(id, state);
    return true;
}
