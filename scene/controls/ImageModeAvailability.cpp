/*
 * Decides which of the three section-image modes can be offered. The model overload picks a space
 * and a probed-section flag, then defers to the flag overload, which allows the probed-section
 * mode only beside an atlas series.
 */
#include "scene/controls/ImageModeAvailability.h"

#include "atlas/AtlasSpace.h"
#include "data/BrainExpressionModel.h"
#include "data/Expressor.h"
#include "data/GeneExpression.h"

std::array<bool, 3> AvailableImageModes(bool coronalImages, bool sagittalImages, bool probedSectionImage)
{
    const bool anyAtlasSeries = coronalImages || sagittalImages;
    return {coronalImages, sagittalImages, probedSectionImage && anyAtlasSeries};
}

std::array<bool, 3> AvailableImageModes(const BrainExpressionModel& model)
{
    const Expressor* probe = model.GetProbeExpressor();
    const AtlasSpace* space = model.GetSeedSpace();
    bool probedSection = false;
    if (probe) {
        // With a probe, the seed's space is dropped even when the probe space is null, which then
        // leaves no mode available.
        space = model.GetProbeSpace();
        const GeneExpression* dataSet = model.GetProbeGene();
        probedSection = dataSet && dataSet->imageSeries.FindSection(probe->section) != nullptr;
    }
    if (!space)
        return {false, false, false};
    return AvailableImageModes(space->HasCoronalImages(), space->HasSagittalImages(), probedSection);
}
