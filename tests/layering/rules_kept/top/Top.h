/*
 * Includes both Base.h and Shared.h; Top() is Base() + Shared() = 2 + 1 = 3.
 */
#pragma once

#include "rules_kept/base/Base.h"
#include "rules_kept/shared/Shared.h"

inline int Top() { return Base() + Shared(); }
