#pragma once

#include "core/XMLParser.h"

#include <cstdio>

// Feeds an open file to the parser in 4096-byte chunks, the first short
// chunk final, so only one chunk is ever held. False when the document is
// not well-formed or the file cannot be read to its end: a read error must
// not pass for the end of a complete document.
bool ParseXmlFile(XMLParser& parser, FILE* file);

// The sentences that a reader of one kind of XML file shows its user.
struct XmlFileErrors
{
    const char* missingPath;
    const char* cannotOpen;
    const char* notWellFormed;
};

// Parses the whole file at the UTF-8 path into the handler. Throws
// std::invalid_argument with `missingPath` for a null path, and
// std::runtime_error with `cannotOpen` or `notWellFormed`; an exception of
// the handler reaches the caller unchanged.
void ReadXmlFile(const char* path, XMLElementHandler* handler, const XmlFileErrors& errors);
