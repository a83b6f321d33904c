/*
 * Calls Top(), which is Base() + Shared() = 2 + 1 = 3.
 */
#include "rules_kept/top/Top.h"

int Entry()
{
    return Top();
}
