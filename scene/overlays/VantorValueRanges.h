#pragma once

// The range of correlation values between the spaces of atlas 350, by the
// index of the seed's space and of the shown space. False for an index
// outside the table's eight spaces.
bool FindVantorValueRange(int seedSpaceIndex, int viewSpaceIndex, double* low, double* high);
