/*
 * Implements the SearchTest fixture around one loopback HTTP server per process. The server's
 * handler runs on server threads, so every read or write of `targets` and `answers` takes `mutex`.
 * SetUp empties both, so each test sees only its own requests and answers. OpenSearchAtlas copies
 * a shared atlas fixture, rewrites its placeholder service address to this server's URL and opens
 * it once per name. Answer installs canned replies, and Settle lets late replies land.
 */
#include "SearchFixture.h"

#include "atlas/Atlas.h"
#include "support/SharedFixtures.h"
#include "support/TemporaryFolder.h"

#include <boost/algorithm/string/replace.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

namespace fs = std::filesystem;

namespace {

struct SearchServer
{
    SearchServer()
    {
        // Looks up the whole target first and then the bare path, so an answer keyed by a query
        // overrides one keyed by the path. A miss is recorded and answered with 404.
        server.Handlers().Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            SearchAnswer answer;
            {
                std::lock_guard<std::mutex> lock(mutex);
                targets.push_back(request.target);
                auto found = answers.find(request.target);
                if (found == answers.end())
                    found = answers.find(request.path);
                if (found == answers.end()) {
                    response.status = 404;
                    response.set_content("no such search", "text/plain");
                    return;
                }
                // The answer is copied and the lock released before sending, so a slow trickled
                // reply does not hold the mutex.
                answer = found->second;
            }
            response.status = answer.status;
            if (!answer.trickle) {
                response.set_content(answer.body, "text/xml");
                return;
            }
            // Writes the body one byte per write and then ends it. The body is captured by value,
            // so it stays valid after the handler returns.
            response.set_chunked_content_provider("text/xml", [body = answer.body](std::size_t, httplib::DataSink& sink) {
                for (char c : body)
                    sink.write(&c, 1);
                sink.done();
                return true;
            });
        });
        server.Start();
    }

    LoopbackHttpServer server;
    std::mutex mutex;
    std::vector<std::string> targets;
    std::map<std::string, SearchAnswer> answers;
};

SearchServer& Server()
{
    // A function-local static, built and started on first use and kept for the rest of the
    // program.
    static SearchServer server;
    return server;
}

}

void PrintTo(const ListEvent& event, std::ostream* out)
{
    *out << "{" << event.event << ", " << event.param << "}";
}

void RecordingListListener::OnGeneListChanged(int event, PagedGeneList* list, int param)
{
    // The event is recorded before `react` runs, so `react` already finds it in `events`.
    events.push_back({event, param});
    if (react)
        react(event, list, param);
}

std::vector<int> RecordingListListener::EventsOnly() const
{
    std::vector<int> only;
    for (const ListEvent& event : events)
        only.push_back(event.event);
    return only;
}

void SearchTest::SetUp()
{
    NetworkTest::SetUp();
    std::lock_guard<std::mutex> lock(Server().mutex);
    Server().targets.clear();
    Server().answers.clear();
}

Atlas* SearchTest::OpenSearchAtlas(const std::string& name)
{
    // The shared atlas names a placeholder service; this process's copy is
    // pointed at its own loopback server.
    static const std::string placeholder = "http://search-service.invalid";
    // Atlases are cached by name for the whole process, so the copy and the rewrite happen only
    // once per name.
    static std::map<std::string, std::unique_ptr<Atlas>> open;
    std::unique_ptr<Atlas>& atlas = open[name];
    if (!atlas) {
        const fs::path& atlases = ProcessCopyOf(
            SharedFixtureFolder("make_model_atlases.py", {"--base", placeholder, DemoAtlasMaker(), "{out}", name}));
        const fs::path folder = atlases / "Atlases" / name;
        std::string info = ReadWholeFile(folder / "Info.xml");
        // Replaces every occurrence of the placeholder with the server's base URL, then writes
        // Info.xml back in full before the Atlas reads it.
        boost::replace_all(info, placeholder, Server().server.Url(""));
        std::ofstream(folder / "Info.xml", std::ios::binary | std::ios::trunc) << info;
        atlas = std::make_unique<Atlas>(folder.string());
    }
    return atlas.get();
}

void SearchTest::Answer(const std::string& path, const SearchAnswer& answer)
{
    std::lock_guard<std::mutex> lock(Server().mutex);
    Server().answers[path] = answer;
}

std::vector<std::string> SearchTest::RequestedTargets()
{
    std::lock_guard<std::mutex> lock(Server().mutex);
    return Server().targets;
}

void SearchTest::Settle()
{
    PumpUntilNoWorkers();
    // Waits until no worker is left, then pumps for the full 200 ms, because the predicate is
    // never true.
    PumpUntil([] { return false; }, 200ms);
}
