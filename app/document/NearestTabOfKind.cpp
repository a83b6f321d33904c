/*
 * Looks for the nearest tab of a kind in both directions, starting at `start` itself and never
 * looking at tab 0.
 */
#include "app/document/NearestTabOfKind.h"

int NearestTabOfKind(const std::vector<int>& kinds, int start, int kind)
{
    const int count = static_cast<int>(kinds.size());
    int forward = -1;
    for (int i = start < 1 ? 1 : start; i < count && forward < 0; ++i)
        if (kinds[i] == kind)
            forward = i;
    int backward = -1;
    for (int i = start < count ? start : count - 1; i >= 1 && backward < 0; --i)
        if (kinds[i] == kind)
            backward = i;
    // The strict comparison hands ties to the left: with start 3 and matches at 1 and 5, both are
    // 2 away and 1 wins.
    if (forward >= 0 && (backward < 0 || forward - start < start - backward))
        return forward;
    return backward;
}
