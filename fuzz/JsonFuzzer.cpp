#include "FuzzSupport.h"

#include "core/JSONElementHandler.h"
#include "core/JSONParser.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Records every call with the key the base keeps, and stops the parse at a
// chosen call.
class RecordingHandler : public JSONElementHandler
{
public:
    explicit RecordingHandler(std::size_t stopAt)
        : stopAt(stopAt)
    {
    }

    bool StartMap() override { return Record("{", JSONElementHandler::StartMap()); }
    bool EndMap() override { return Record("}", JSONElementHandler::EndMap()); }
    bool StartArray() override { return Record("[", JSONElementHandler::StartArray()); }
    bool EndArray() override { return Record("]", JSONElementHandler::EndArray()); }
    bool MapKey(const char* text, int length) override
    {
        return Record("k" + std::string(text, length), JSONElementHandler::MapKey(text, length));
    }
    bool Value(const char* text, int length) override
    {
        if (!text && length != 0)
            __builtin_trap();
        return Record(text ? "v" + std::string(text, length) : "null", true);
    }

    std::vector<std::string> calls;

private:
    bool Record(std::string call, bool base)
    {
        calls.push_back(call + "@" + GetCurrentKey());
        return base && calls.size() != stopAt;
    }

    std::size_t stopAt;
};

struct Outcome
{
    std::vector<std::string> calls;
    std::string error;
};

// Feeds the document in chunks of `chunk` bytes, then an empty final chunk.
Outcome Parse(const unsigned char* data, std::size_t size, std::size_t chunk, std::size_t stopAt)
{
    RecordingHandler handler(stopAt);
    JSONParser parser(&handler);
    Outcome outcome;
    try {
        bool going = true;
        for (std::size_t at = 0; going && at < size; at += chunk)
            going = parser.Parse(data + at, static_cast<int>(std::min(chunk, size - at)), false);
        parser.Parse(nullptr, 0, true);
    } catch (const std::runtime_error& error) {
        outcome.error = error.what();
    }
    outcome.calls = std::move(handler.calls);
    return outcome;
}

}

// The first byte chooses the chunk size and the call at which the handler
// stops (0: never); the rest is the document. Split or whole, the handler
// must see the same calls and the parse end the same way.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t chunk = 1 + data[0] % 8;
    const std::size_t stopAt = data[0] / 8;
    Outcome whole = Parse(data + 1, size - 1, size, stopAt);
    Outcome split = Parse(data + 1, size - 1, chunk, stopAt);
    if (whole.calls != split.calls || whole.error.empty() != split.error.empty())
        __builtin_trap();
    return 0;
}
