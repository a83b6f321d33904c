/*
 * Picks the Find Similar route from three flags, tested in order: own page, then correlation
 * search, then the message.
 */
#include "app/datalist/FindSimilarRoute.h"

FindSimilarRoute ChooseFindSimilarRoute(bool mouseAtlas, bool hasOwnCorrelationPage, bool correlationSearchAvailable)
{
    if (!mouseAtlas && hasOwnCorrelationPage)
        return FindSimilarRoute::CorrelationPage;
    if (correlationSearchAvailable)
        return FindSimilarRoute::CorrelationSearch;
    return FindSimilarRoute::MissingSeriesMessage;
}
