#pragma once

#include <string>
#include <vector>

// Receives the events of a streamed JSON document. Every scalar arrives as
// text through Value, so a reader converts numbers itself; a null arrives as a
// null pointer with length 0. Each call returns false to stop the parse.
//
// The base keeps track of the key that a value stands under: elements of an
// array see the array's own key, and when a container closes the key of the
// container around it comes back (empty at the top level). Subclasses that
// override the container or key calls call these versions too.
class JSONElementHandler
{
public:
    virtual ~JSONElementHandler() = default;

    virtual bool StartMap();
    virtual bool EndMap();
    virtual bool StartArray();
    virtual bool EndArray();
    virtual bool MapKey(const char* text, int length);
    virtual bool Value(const char* text, int length);

    const std::string& GetCurrentKey() const { return currentKey; }
    // The key under which the innermost open container was opened; empty at
    // the top level. Inside an override of EndMap or EndArray, before the
    // base step, this names the container being closed.
    const std::string& GetContainerKey() const;

private:
    bool OpenContainer();
    bool CloseContainer();

    // The keys under which the open containers were opened, innermost last.
    std::vector<std::string> openKeys;
    std::string currentKey;
};
