#pragma once

#include "atlas/SectionImage.h"

#include <array>
#include <map>
#include <string>

class MouseMetaReader;

// One series of section images, searchable by section number and by the
// 3-D point that a section shows.
class ImageSeries
{
public:
    virtual ~ImageSeries() = default;

    // Adds the reader's sections (a later section replaces one of the same
    // number) and takes its ids, plane and alignments.
    virtual void Load(const MouseMetaReader& reader);
    // Empties the series; the ids and the intensity range stay.
    virtual void Clear();
    virtual void SetPlaneOfSection(int plane);

    SectionImage* FindSection(unsigned number);
    const SectionImage* FindSection(unsigned number) const;
    // The section nearest to the atlas-space point, with the point's position
    // in that section's image region in u and v. Null, with u and v
    // untouched, when the series is empty or the point lies too far from
    // every section.
    SectionImage* FindNearestSection(float x, float y, float z, float* u, float* v);
    const SectionImage* FindNearestSection(float x, float y, float z, float* u, float* v) const;

    // Ascending by section number.
    std::map<unsigned, SectionImage> sections;
    // "range=" and the series' default image intensity range, for the image
    // requests of the section-image display.
    std::string intensityRange;
    int imageSeriesId = 0;
    int atlasId = 0;
    // Resolution of the section images; 0 when not given.
    float pixelSize = 0;
    // -1 not given, 0 coronal, 1 sagittal.
    int planeOfSection = -1;
    // Maps atlas-space points into the series' section coordinates.
    std::array<float, 12> trv{};
    std::array<float, 12> tvr{};
};
