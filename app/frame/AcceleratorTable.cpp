/*
 * Maps keys to commands by scanning the entries in order for an exact match of key code and all
 * three modifiers.
 */
#include "app/frame/AcceleratorTable.h"

AcceleratorTable::AcceleratorTable(std::vector<Accelerator> table)
    : entries(std::move(table))
{
}

std::optional<int> AcceleratorTable::FindCommand(const KeyPress& key) const
{
    // For two entries with the same key, the first in the table wins.
    for (const Accelerator& entry : entries) {
        const KeyPress& wanted = entry.key;
        if (wanted.keyCode == key.keyCode && wanted.control == key.control && wanted.shift == key.shift &&
            wanted.alt == key.alt)
            return entry.command;
    }
    return std::nullopt;
}
