/*
 * Includes nothing; Top() is 1, the bottom of this include chain.
 */
#pragma once

inline int Top() { return 1; }
