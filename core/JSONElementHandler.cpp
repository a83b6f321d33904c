/*
 * Tracks keys for streamed JSON events. Opening a map or array pushes the current key, and closing
 * one pops it and restores the current key from the enclosing container. MapKey sets the current
 * key, while Value accepts every scalar and lets the parse go on.
 */
#include "core/JSONElementHandler.h"

bool JSONElementHandler::StartMap()
{
    return OpenContainer();
}

bool JSONElementHandler::EndMap()
{
    return CloseContainer();
}

bool JSONElementHandler::StartArray()
{
    return OpenContainer();
}

bool JSONElementHandler::EndArray()
{
    return CloseContainer();
}

bool JSONElementHandler::MapKey(const char* text, int length)
{
    currentKey.assign(text, static_cast<std::size_t>(length));
    return true;
}

bool JSONElementHandler::Value(const char*, int)
{
    return true;
}

const std::string& JSONElementHandler::GetContainerKey() const
{
    // A static empty string, so that a reference can be returned when no container is open.
    static const std::string kTopLevel;
    return openKeys.empty() ? kTopLevel : openKeys.back();
}

bool JSONElementHandler::OpenContainer()
{
    openKeys.push_back(currentKey);
    return true;
}

// Example: in {"a":{"b":1}}, closing the inner map leaves only the top map's empty key, so the
// current key becomes empty rather than "a".
bool JSONElementHandler::CloseContainer()
{
    // A close with no open container is ignored.
    if (!openKeys.empty())
        openKeys.pop_back();
    if (openKeys.empty())
        currentKey.clear();
    else
        currentKey = openKeys.back();
    return true;
}
