#pragma once

#include "core/NetworkTestFixture.h"
#include "data/PagedGeneListListener.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Atlas;

// One list notification as a listener saw it.
struct ListEvent
{
    int event;
    int param;
    bool operator==(const ListEvent&) const = default;
};
void PrintTo(const ListEvent& event, std::ostream* out);

// Records every notification; `react`, when set, runs inside each one.
class RecordingListListener : public PagedGeneListListener
{
public:
    void OnGeneListChanged(int event, PagedGeneList* list, int param) override;

    std::vector<int> EventsOnly() const;

    std::vector<ListEvent> events;
    std::function<void(int event, PagedGeneList* list, int param)> react;
};

// How the search server answers one path.
struct SearchAnswer
{
    std::string body;
    int status = 200;
    // Sent a byte at a time when true.
    bool trickle = false;
};

// The network test's pumped GUI loop, and one search server for the whole
// program, whose atlases (tests/fixtures/make_model_atlases.py) point their
// search templates at it. The server records every requested target and
// answers from `answers` by whole target, else by path; unknown paths get 404.
class SearchTest : public NetworkTest
{
protected:
    void SetUp() override;

    // "Search Mouse", "Search Projection", "Search Developing",
    // "Search Developing Old" or "Search Other".
    static Atlas* OpenSearchAtlas(const std::string& name);
    // `path` is a path alone or a whole target with its query.
    static void Answer(const std::string& path, const SearchAnswer& answer);
    // Requested targets ("/path?query") in arrival order.
    static std::vector<std::string> RequestedTargets();

    // Lets answers still on their way arrive.
    void Settle();
};
