/*
 * Drives yajl for JSONParser. The first Parse of a document creates a yajl handle whose callbacks
 * receive the parser as context, and Forward passes each event on to the document's handler. A
 * handler exception is held and rethrown after yajl returns, ahead of yajl's own error. The same
 * bytes are also fed to textEnd, and a successful final chunk frees the handle so the next call
 * starts a new document.
 */
#include "core/JSONParser.h"

#include "core/JSONElementHandler.h"

#include <boost/format.hpp>
#include <yajl/yajl_parse.h>

#include <stdexcept>
#include <string>
#include <utility>

JSONParser::JSONParser(JSONElementHandler* handler)
    : handler(handler)
{
    if (!handler)
        throw std::invalid_argument("JSON parse handler expected.");
}

JSONParser::~JSONParser()
{
    if (handle)
        yajl_free(handle);
}

void JSONParser::SetHandler(JSONElementHandler* newHandler)
{
    if (!newHandler)
        throw std::invalid_argument("JSON parse handler expected.");
    handler = newHandler;
}

yajl_handle_t* JSONParser::CreateHandle()
{
    // Static, so the table outlives every handle that points to it. The entries follow the field
    // order of yajl_callbacks.
    static const yajl_callbacks callbacks = {
        &JSONParser::OnNull,
        &JSONParser::OnBoolean,
        nullptr, // integers and doubles arrive as text through the number callback
        nullptr,
        &JSONParser::OnNumber,
        &JSONParser::OnString,
        &JSONParser::OnStartMap,
        &JSONParser::OnMapKey,
        &JSONParser::OnEndMap,
        &JSONParser::OnStartArray,
        &JSONParser::OnEndArray,
    };
    // Null allocation functions make yajl use its defaults, and this parser becomes the context of
    // every callback.
    return yajl_alloc(&callbacks, nullptr, this);
}

bool JSONParser::Parse(const unsigned char* data, int length, bool final)
{
    if (length < 0)
        throw std::invalid_argument("JSON chunk length expected.");
    if (!handle) {
        handle = CreateHandle();
        if (!handle)
            throw std::runtime_error("Could not create JSON parser.");
        // The handler is fixed here, so a SetHandler call during a document affects only the next
        // one.
        documentHandler = handler;
        textEnd = JSONTextEnd();
        yajl_config(handle, yajl_allow_comments, 1);
        yajl_config(handle, yajl_dont_validate_strings, 1);
    }
    yajl_status status = yajl_parse(handle, data, static_cast<std::size_t>(length));
    // Checked before the yajl status: a handler exception makes yajl stop, and the caller sees the
    // handler's exception rather than yajl's error.
    RethrowHandlerError();
    textEnd.Feed(data, static_cast<std::size_t>(length));
    if (status == yajl_status_error)
        RaiseError();
    // A handler that returned false leaves yajl in its client-canceled state, which gives false
    // here.
    if (!final)
        return status == yajl_status_ok;
    // A parse the handler stopped is in yajl's error state by now, so it
    // fails here as well.
    status = yajl_complete_parse(handle);
    RethrowHandlerError();
    if (status != yajl_status_ok)
        RaiseError();
    // Even after yajl accepts the text, textEnd's verdict can still fail the document.
    if (textEnd.IsPremature())
        throw std::runtime_error("Error while reading data: parse error: premature EOF");
    // Freed only after success, so the next Parse builds a fresh handle with the current handler.
    yajl_free(handle);
    handle = nullptr;
    return true;
}

void JSONParser::RaiseError()
{
    std::string text;
    if (handle) {
        // A verbose flag of 0 asks for the short message, without the excerpt of the input.
        unsigned char* error = yajl_get_error(handle, 0, nullptr, 0);
        if (error) {
            text = reinterpret_cast<const char*>(error);
            yajl_free_error(handle, error);
        }
    }
    // Trailing line breaks are stripped, so the thrown sentence ends with the message text.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    throw std::runtime_error((boost::format("Error while reading data: %1%") % text).str());
}

void JSONParser::RethrowHandlerError()
{
    // exchange empties the slot before rethrowing, so the same exception cannot be thrown twice.
    if (handlerError)
        std::rethrow_exception(std::exchange(handlerError, nullptr));
}

// The handler's exception may not cross yajl's frames: it is held, the parse
// stops, and Parse rethrows it once yajl has returned.
template <typename Call> int JSONParser::Forward(void* context, Call call)
{
    JSONParser* parser = static_cast<JSONParser*>(context);
    try {
        // A nonzero return lets yajl continue, and zero cancels the parse.
        return call(*parser->documentHandler) ? 1 : 0;
    } catch (...) {
        // Catching everything keeps exceptions out of yajl's C frames.
        parser->handlerError = std::current_exception();
        return 0;
    }
}

int JSONParser::OnNull(void* context)
{
    return Forward(context, [](JSONElementHandler& target) { return target.Value(nullptr, 0); });
}

int JSONParser::OnBoolean(void* context, int value)
{
    return Forward(context, [value](JSONElementHandler& target) {
        // Booleans reach the handler as the text true or false, like every other scalar.
        return value ? target.Value("true", 4) : target.Value("false", 5);
    });
}

int JSONParser::OnNumber(void* context, const char* text, std::size_t length)
{
    return Forward(context,
                   [&](JSONElementHandler& target) { return target.Value(text, static_cast<int>(length)); });
}

int JSONParser::OnString(void* context, const unsigned char* text, std::size_t length)
{
    return Forward(context, [&](JSONElementHandler& target) {
        return target.Value(reinterpret_cast<const char*>(text), static_cast<int>(length));
    });
}

int JSONParser::OnStartMap(void* context)
{
    return Forward(context, [](JSONElementHandler& target) { return target.StartMap(); });
}

int JSONParser::OnMapKey(void* context, const unsigned char* text, std::size_t length)
{
    return Forward(context, [&](JSONElementHandler& target) {
        return target.MapKey(reinterpret_cast<const char*>(text), static_cast<int>(length));
    });
}

int JSONParser::OnEndMap(void* context)
{
    return Forward(context, [](JSONElementHandler& target) { return target.EndMap(); });
}

int JSONParser::OnStartArray(void* context)
{
    return Forward(context, [](JSONElementHandler& target) { return target.StartArray(); });
}

int JSONParser::OnEndArray(void* context)
{
    return Forward(context, [](JSONElementHandler& target) { return target.EndArray(); });
}
