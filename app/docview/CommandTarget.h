#pragma once

#include <functional>
#include <vector>

class CommandState;

// An object that carries commands by id: a handler that runs the command and
// an update handler that says whether its items are enabled or checked.
// Handlers are added once, when the object is built.
class CommandTarget
{
public:
    using Handler = std::function<void(int id)>;
    using UpdateHandler = std::function<void(int id, CommandState& state)>;

    virtual ~CommandTarget() = default;

    void OnCommand(int id, Handler handler) { OnCommandRange(id, id, std::move(handler)); }
    void OnCommandRange(int first, int last, Handler handler);
    void OnUpdateCommand(int id, UpdateHandler handler) { OnUpdateCommandRange(id, id, std::move(handler)); }
    void OnUpdateCommandRange(int first, int last, UpdateHandler handler);

    bool HasCommandHandler(int id) const;
    bool HasUpdateHandler(int id) const;

    // False when this object has no handler for the id. The handler may
    // destroy this object.
    bool RunCommand(int id) const;
    bool RunUpdate(int id, CommandState& state) const;

private:
    template <class Function>
    struct Entry
    {
        int first;
        int last;
        Function function;
    };

    std::vector<Entry<Handler>> commands;
    std::vector<Entry<UpdateHandler>> updates;
};
