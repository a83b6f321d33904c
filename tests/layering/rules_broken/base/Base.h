/*
 * Includes Top.h from the top folder; Base() is Top() + 1, which is 2.
 */
#pragma once

#include "rules_broken/top/Top.h"

inline int Base() { return Top() + 1; }
