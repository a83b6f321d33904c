#pragma once

// What Find Similar does for the selected data set. An atlas other than the
// mouse atlases shows its own correlation page when it has one; otherwise a
// data set that carries its image-series id is searched for through the
// correlation search, and without one there is only the message that the id
// is missing. The command is enabled exactly when it can do more than that.
enum class FindSimilarRoute
{
    CorrelationPage,
    CorrelationSearch,
    MissingSeriesMessage,
};

FindSimilarRoute ChooseFindSimilarRoute(bool mouseAtlas, bool hasOwnCorrelationPage, bool correlationSearchAvailable);
