#pragma once

#include <string>
#include <vector>

// The names of the OpenGL and window-system extensions that a context offers,
// in the order they were added.
class GLExtensionSet
{
public:
    // The current context's GL_EXTENSIONS; the context must be current.
    GLExtensionSet();

    // Appends the names of a blank-separated list.
    void Add(const char* names);

    bool Contains(const std::string& name) const;

    const std::vector<std::string>& Names() const { return names; }

private:
    std::vector<std::string> names;
};
