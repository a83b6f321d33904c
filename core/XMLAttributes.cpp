/*
 * Returns the value of the first attribute whose name matches exactly, or null.
 */
#include "core/XMLAttributes.h"

const char* XmlAttributes::Find(const char* name) const
{
    for (auto [attribute, value] : *this) {
        if (XmlMatches(attribute, name))
            return value;
    }
    return nullptr;
}
