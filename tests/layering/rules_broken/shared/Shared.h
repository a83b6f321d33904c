/*
 * Includes Base.h, which pulls in Top.h too; Shared() is Base() + 1, which is 3.
 */
#pragma once

#include "rules_broken/base/Base.h"

inline int Shared() { return Base() + 1; }
