#pragma once

#include "core/XMLParser.h"

// The size and tiling of one Zoomify pyramid, read from its properties
// document. Missing values read as 0; the requester decides what a zero
// size means.
class ZoomifyImageProperties : public XMLElementHandler
{
public:
    // Throws std::runtime_error "Unexpected data in image properties." for
    // any element other than IMAGE_PROPERTIES. A document that is not
    // well-formed keeps what was read before the fault.
    void Parse(const unsigned char* data, int length);

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetTileCount() const { return tileCount; }
    int GetTileSize() const { return tileSize; }

    void StartElement(const char* name, const char** attributes) override;
    void EndElement(const char*) override {}
    void CharacterData(const char*, int) override {}

private:
    int width = 0;
    int height = 0;
    int tileCount = 0;
    int tileSize = 0;
};
