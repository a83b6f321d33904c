#pragma once

#include "app/docview/CommandState.h"

#include <optional>

// Keeps what an update handler set; an item it left alone stays empty.
class RecordingCommandState : public CommandState
{
public:
    void Enable(bool on) override { enabled = on; }
    void SetCheck(bool on) override { checked = on; }

    std::optional<bool> enabled;
    std::optional<bool> checked;
};
