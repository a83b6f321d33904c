#pragma once

#include "atlas/MouseMetaReader.h"

#include <string_view>

// Reads metadata built around an "image-series" element with one "image"
// element per section: the reference series of an atlas space and the
// series of a data set.
class DevMouseMetaReader : public MouseMetaReader
{
public:
    // Reads the whole file; the errors of ReadFile and of the values leave
    // the constructor.
    explicit DevMouseMetaReader(const char* utf8Path);
    // Reads a document held in memory, as Parse does.
    DevMouseMetaReader(const char* data, int length);
    ~DevMouseMetaReader() override;

protected:
    void StoreValue(std::string_view parent, std::string_view element) override;

private:
    void StoreSeriesValue(std::string_view name);
    void StoreGeneValue(std::string_view name);
    void StoreImageValue(std::string_view name);
};
