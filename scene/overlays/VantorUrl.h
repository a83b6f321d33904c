#pragma once

#include <string>

// The correlation service's address for a seed, by atlas id: the seed and
// view spaces' names go into the address of atlases 310, 350 and 378, the
// fixed "P56" grid serves atlas 50000. Empty when the atlas asks for nothing:
// any other id, or atlas 350 with either space named "P56".
std::string MakeVantorUrl(int atlasId, const std::string& base, const std::string& seedSpace,
                          const std::string& viewSpace, const unsigned seed[3]);

// The projection-map service's address for a seed.
std::string MakeProjectionMapUrl(const std::string& base, const std::string& seedSpace, const std::string& viewSpace,
                                 const unsigned seed[3]);
