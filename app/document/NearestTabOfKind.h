#pragma once

#include <vector>

// The index of the document tab of `kind` nearest to `start` (counted in
// both directions from `start` itself), where kinds[i] is the kind of tab i
// (tab 0, the scene, is never a candidate). On equal distance the tab on the
// left wins; -1 when no tab has that kind.
int NearestTabOfKind(const std::vector<int>& kinds, int start, int kind);
