/*
 * Builds the request addresses for the correlation and projection-map services from a base
 * address, space names and a seed. Each format uses the classic locale, so seed numbers print
 * without digit grouping that would add commas inside the comma-separated seed list.
 */
#include "scene/overlays/VantorUrl.h"

#include <boost/format.hpp>

#include <locale>

std::string MakeVantorUrl(int atlasId, const std::string& base, const std::string& seedSpace,
                          const std::string& viewSpace, const unsigned seed[3])
{
    switch (atlasId)
    {
    case 350:
        // Atlas 350 asks for nothing when either space is "P56", and otherwise uses the 310 and
        // 378 address. For example, base "srv", spaces "A" and "B" and seed 1,2,3 give
        // "srv/Vantor/data/A/download?seed=1,2,3&age=B".
        if (seedSpace == "P56" || viewSpace == "P56")
            return {};
        [[fallthrough]];
    case 310:
    case 378:
        return (boost::format("%1%/Vantor/data/%2%/download?seed=%3%,%4%,%5%&age=%6%", std::locale::classic()) % base % seedSpace % seed[0] %
                seed[1] % seed[2] % viewSpace)
            .str();
    case 50000:
        return (boost::format("%1%/Vantor/data/P56/download?seed=%2%,%3%,%4%&age=P56", std::locale::classic()) % base % seed[0] % seed[1] %
                seed[2])
            .str();
    default:
        return {};
    }
}

std::string MakeProjectionMapUrl(const std::string& base, const std::string& seedSpace, const std::string& viewSpace,
                                 const unsigned seed[3])
{
    return (boost::format("%1%/data/%2%/projection_map/target?seedPoint=%3%,%4%,%5%&seedAge=%6%", std::locale::classic()) % base % seedSpace %
            seed[0] % seed[1] % seed[2] % viewSpace)
        .str();
}
