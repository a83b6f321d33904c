/*
 * Wraps expat so that a document can be fed in pieces. The expat parser is created on the first
 * Parse and freed after the final chunk, so the next Parse starts a new document. The static
 * callbacks recover the XMLParser from expat's user data and pass each event through Forward.
 * Forward catches a handler's exception and stops expat, and Parse rethrows it once XML_Parse has
 * returned. XMLElementHandlerStack keeps the open element names, innermost first.
 */
#include "core/XMLParser.h"

#include <expat.h>

#include <new>
#include <utility>

void XMLElementHandlerStack::StartElement(const char* name, const char**)
{
    openElements.emplace_front(name);
}

void XMLElementHandlerStack::EndElement(const char*)
{
    if (!openElements.empty())
        openElements.pop_front();
}

const char* XMLElementHandlerStack::ElementAt(int depth)
{
    if (depth < 0)
        return nullptr;
    for (const std::string& name : openElements) {
        // Counts depth down per element; with a, b, c open and c innermost, depth 1 returns b.
        if (depth-- == 0)
            return name.c_str();
    }
    return nullptr;
}

XMLParser::XMLParser(XMLElementHandler* handler)
    : handler(handler)
{
}

XMLParser::~XMLParser()
{
    FreeParser();
}

void XMLParser::SetHandler(XMLElementHandler* newHandler)
{
    handler = newHandler;
}

bool XMLParser::Parse(const char* data, int length, bool final)
{
    if (!parser) {
        parser = XML_ParserCreate(nullptr);
        if (!parser)
            throw std::bad_alloc();
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &XMLParser::OnStartElement, &XMLParser::OnEndElement);
        XML_SetCharacterDataHandler(parser, &XMLParser::OnCharacterData);
    }
    XML_Status status = XML_Parse(parser, data, length, final);
    // Freed whatever the status, so a later Parse begins a fresh document.
    if (final)
        FreeParser();
    if (handlerError) {
        // The handler's exception was held while expat unwound its own
        // frames; the document is abandoned, so the parser is freed.
        FreeParser();
        std::exception_ptr error = std::exchange(handlerError, nullptr);
        std::rethrow_exception(error);
    }
    return status != XML_STATUS_ERROR;
}

void XMLParser::FreeParser()
{
    if (parser) {
        XML_ParserFree(parser);
        parser = nullptr;
    }
}

template <typename Call> void XMLParser::Forward(Call call)
{
    // After a handler has thrown, events that expat still delivers are dropped, so only the first
    // exception is kept.
    if (!handler || handlerError)
        return;
    try {
        call(*handler);
    } catch (...) {
        handlerError = std::current_exception();
        // Stopping with XML_FALSE aborts rather than suspends, so XML_Parse returns and Parse can
        // rethrow the held exception.
        XML_StopParser(parser, XML_FALSE);
    }
}

void XMLParser::OnStartElement(void* userData, const char* name, const char** attributes)
{
    static_cast<XMLParser*>(userData)->Forward(
        [&](XMLElementHandler& target) { target.StartElement(name, attributes); });
}

void XMLParser::OnEndElement(void* userData, const char* name)
{
    static_cast<XMLParser*>(userData)->Forward([&](XMLElementHandler& target) { target.EndElement(name); });
}

void XMLParser::OnCharacterData(void* userData, const char* text, int length)
{
    static_cast<XMLParser*>(userData)->Forward(
        [&](XMLElementHandler& target) { target.CharacterData(text, length); });
}
