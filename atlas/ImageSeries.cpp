#include "atlas/ImageSeries.h"

#include "atlas/MouseMetaReader.h"

#include <cmath>
#include <cstdint>

void ImageSeries::Load(const MouseMetaReader& reader)
{
    imageSeriesId = reader.imageSeriesId;
    atlasId = reader.atlasId;
    planeOfSection = reader.planeOfSection;
    trv = reader.trv;
    tvr = reader.tvr;
    for (const SectionImage& section : reader.sections)
        sections[static_cast<unsigned>(section.number)] = section;
    if (!reader.defaultImageIntensityRange.empty())
        intensityRange = "range=" + reader.defaultImageIntensityRange;
}

void ImageSeries::Clear()
{
    pixelSize = 0;
    planeOfSection = -1;
    trv = {};
    tvr = {};
    sections.clear();
}

void ImageSeries::SetPlaneOfSection(int plane)
{
    planeOfSection = plane;
}

SectionImage* ImageSeries::FindSection(unsigned number)
{
    return const_cast<SectionImage*>(static_cast<const ImageSeries*>(this)->FindSection(number));
}

const SectionImage* ImageSeries::FindSection(unsigned number) const
{
    auto found = sections.find(number);
    return found == sections.end() ? nullptr : &found->second;
}

SectionImage* ImageSeries::FindNearestSection(float x, float y, float z, float* u, float* v)
{
    return const_cast<SectionImage*>(static_cast<const ImageSeries*>(this)->FindNearestSection(x, y, z, u, v));
}

const SectionImage* ImageSeries::FindNearestSection(float x, float y, float z, float* u, float* v) const
{
    if (sections.empty())
        return nullptr;
    const std::array<float, 12>& m = trv;
    float p = m[0] * x + m[1] * y + m[2] * z + m[9];
    float q = m[3] * x + m[4] * y + m[5] * z + m[10];
    float s = m[6] * x + m[7] * y + m[8] * z + m[11];

    const SectionImage* best = nullptr;
    float bestDistance = 0;
    // A point is near enough when it lies within (z0 + the sum of every
    // section's offset from z0) / n of its nearest section. The sum is kept
    // in 64 bits: positions read from a damaged file must not overflow it.
    int firstZ = sections.begin()->second.z;
    std::int64_t spread = firstZ;
    for (const auto& [number, section] : sections) {
        float distance = std::fabs(s - static_cast<float>(section.z));
        if (!best || distance < bestDistance) {
            best = &section;
            bestDistance = distance;
        }
        spread += static_cast<std::int64_t>(section.z) - firstZ;
    }
    float limit = static_cast<float>(spread) / static_cast<float>(sections.size());
    // A NaN distance (a point or alignment out of range) is near nothing.
    if (!(bestDistance <= limit))
        return nullptr;

    const std::array<float, 6>& a = best->tvs;
    float imageU = a[0] * p + a[1] * q + a[4];
    float imageV = a[2] * p + a[3] * q + a[5];
    if (!std::isfinite(imageU) || !std::isfinite(imageV))
        return nullptr;
    if (u)
        *u = imageU;
    if (v)
        *v = imageV;
    return best;
}
