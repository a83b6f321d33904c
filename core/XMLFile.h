#pragma once

#include "core/XMLParser.h"

#include <cstdio>

// Feeds an open file to the parser in 4096-byte chunks, the first short
// chunk final, so only one chunk is ever held. False when the document is
// not well-formed or the file cannot be read to its end: a read error must
// not pass for the end of a complete document.
bool ParseXmlFile(XMLParser& parser, FILE* file);
