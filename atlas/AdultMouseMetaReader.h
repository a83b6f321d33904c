#pragma once

#include "atlas/MouseMetaReader.h"

#include <string_view>

// Reads metadata built around a "section-data-set" element with one
// "section-image" element per section, the form of a downloaded data set's
// "data_set.xml". Sections marked failed are left out.
class AdultMouseMetaReader : public MouseMetaReader
{
public:
    // Reads a document held in memory, as Parse does; the errors of the
    // values leave the constructor.
    AdultMouseMetaReader(const char* data, int length);
    ~AdultMouseMetaReader() override;

protected:
    void StoreValue(std::string_view parent, std::string_view element) override;
    // Places the section along the cutting axis by its number.
    void EndSection() override;

private:
    void StoreDataSetValue(std::string_view name);
    void StoreGeneValue(std::string_view name);
    void StoreImageValue(std::string_view name);
};
