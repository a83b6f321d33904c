#pragma once

class PagedGeneList;

enum PagedGeneListEvent
{
    kListEventEntrySet = 0,
    kListEventCleared = 1,
    kListEventStatusChanged = 2,
    kListEventSearchStarted = 3,
    kListEventResultsComplete = 4,
    kListEventPageChanged = 5,
    kListEventQueryComplete = 6,
    kListEventQueryFailed = 7,
};

// Told of every change of a result list. A listener may call back into the
// list, add or remove listeners, or delete the list.
class PagedGeneListListener
{
public:
    virtual ~PagedGeneListListener() = default;
    virtual void OnGeneListChanged(int event, PagedGeneList* list, int param) = 0;
};
