/*
 * Splits a blank-separated extension string into names and answers membership by a linear search.
 */
#include "gl/GLExtensionSet.h"

#include <GL/glew.h>

#include <algorithm>
#include <sstream>

GLExtensionSet::GLExtensionSet()
{
    Add(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
}

void GLExtensionSet::Add(const char* list)
{
    // glGetString's result can be null, and the set then stays unchanged.
    if (list == nullptr)
        return;
    std::istringstream stream(list);
    std::string name;
    while (stream >> name)
        names.push_back(name);
}

bool GLExtensionSet::Contains(const std::string& name) const
{
    return std::find(names.begin(), names.end(), name) != names.end();
}
