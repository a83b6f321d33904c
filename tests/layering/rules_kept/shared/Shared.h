/*
 * Includes nothing; Shared() is 1, the value both Base and Top build on.
 */
#pragma once

inline int Shared() { return 1; }
