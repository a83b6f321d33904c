/*
 * Calls Shared(), which reaches Top through Base: 1 + 1 + 1 = 3.
 */
#include "rules_broken/shared/Shared.h"

int Entry()
{
    return Shared();
}
