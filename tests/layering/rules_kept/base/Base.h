/*
 * Includes only Shared.h; Base() is Shared() + 1, which is 2.
 */
#pragma once

#include "rules_kept/shared/Shared.h"

inline int Base() { return Shared() + 1; }
