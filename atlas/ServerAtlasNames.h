#pragma once

#include "atlas/AvailableAtlas.h"

#include <string>
#include <vector>

// The names the server's atlas list gave its atlases, from the last list
// this run of the program received: the names under which the user finds
// them in the Download Atlases dialog. Kept in memory only; the GUI thread
// alone reads and writes them.
void RememberServerAtlasNames(const std::vector<AvailableAtlas>& entries);

// The name the last list gave the atlas id; empty when it has none, or no
// list has arrived yet.
std::string FindServerAtlasName(int atlasId);

// Forgets every name, as at the program's start.
void ForgetServerAtlasNames();
