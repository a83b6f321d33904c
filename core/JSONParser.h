#pragma once

#include "core/JSONTextEnd.h"

#include <cstddef>
#include <exception>

class JSONElementHandler;
struct yajl_handle_t;

// Feeds a JSON document to yajl chunk by chunk and forwards its events to a
// handler. A chunk may end anywhere, even inside a token. Comments are
// allowed, and strings are passed on without UTF-8 validation.
class JSONParser
{
public:
    // Throws std::invalid_argument for a null handler.
    explicit JSONParser(JSONElementHandler* handler);
    virtual ~JSONParser();
    JSONParser(const JSONParser&) = delete;
    JSONParser& operator=(const JSONParser&) = delete;

    // Takes effect when the next document starts; null is refused as in the
    // constructor.
    virtual void SetHandler(JSONElementHandler* handler);
    // True when the chunk was accepted; false when the handler stopped the
    // parse on a non-final chunk. A syntax error, an early end on the final
    // chunk or a parse stopped by then throws std::runtime_error, and so
    // does a negative length; the handler's own exceptions pass to the
    // caller. After a throw the parser is spent: make a new one.
    virtual bool Parse(const unsigned char* data, int length, bool final);
    virtual void RaiseError();

private:
    static int OnNull(void* context);
    static int OnBoolean(void* context, int value);
    static int OnNumber(void* context, const char* text, std::size_t length);
    static int OnString(void* context, const unsigned char* text, std::size_t length);
    static int OnStartMap(void* context);
    static int OnMapKey(void* context, const unsigned char* text, std::size_t length);
    static int OnEndMap(void* context);
    static int OnStartArray(void* context);
    static int OnEndArray(void* context);

    yajl_handle_t* CreateHandle();
    template <typename Call> static int Forward(void* context, Call call);
    void RethrowHandlerError();

    JSONElementHandler* handler;
    // The handler of the document in progress, fixed when its handle is made.
    JSONElementHandler* documentHandler = nullptr;
    yajl_handle_t* handle = nullptr;
    std::exception_ptr handlerError;
    JSONTextEnd textEnd;
};
