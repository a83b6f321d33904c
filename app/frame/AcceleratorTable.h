#pragma once

#include "app/frame/KeyPress.h"

#include <optional>
#include <vector>

// The keys that run commands of a window, whichever of its controls has the
// focus.
struct Accelerator
{
    KeyPress key;
    int command = 0;
};

class AcceleratorTable
{
public:
    AcceleratorTable() = default;
    explicit AcceleratorTable(std::vector<Accelerator> entries);

    // The command of a key whose modifiers match exactly.
    std::optional<int> FindCommand(const KeyPress& key) const;

private:
    std::vector<Accelerator> entries;
};
