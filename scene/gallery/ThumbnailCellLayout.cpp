#include "scene/gallery/ThumbnailCellLayout.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cmath>
#include <locale>

std::string FormatThumbnailCaption(const std::string& title, int planeOfSection, float score,
                                   const std::string& symbol)
{
    std::string text = title;
    if (planeOfSection != -1)
        text += planeOfSection == 0 ? " - coronal" : " - sagittal";
    if (score >= 0)
        text += " - " + (boost::format("%.3f", std::locale::classic()) % score).str();
    return text + "\n" + symbol;
}

ThumbnailLabelPlaces PlaceThumbnailLabels(int cellX, int cellY, int columnOffset, int areaHeight, int captionHeight,
                                          int downloadHeight)
{
    ThumbnailLabelPlaces places;
    const int y0 = areaHeight - (captionHeight + downloadHeight + 6) / 2 - captionHeight / 2;
    places.column = cellX + columnOffset;
    places.captionY = cellY + y0;
    places.row = cellY + y0 - downloadHeight - 6;
    return places;
}

ThumbnailCloudPlacement PlaceThumbnailCloud(int cellX, int cellY, int imageWidth, int imageHeight, int cellHeight,
                                            const unsigned dimensions[3])
{
    const double dx = dimensions[0];
    const double dy = dimensions[1];
    const double dz = dimensions[2];
    double scale = 1.0;
    if (dx > dy) {
        const double diagonal = std::trunc(std::sqrt(dz * dz + dx * dx));
        if (diagonal > 0)
            scale = imageWidth / diagonal;
    } else if (dy > 0) {
        scale = imageHeight / dy;
    }
    scale = std::min(scale, 1.0);
    ThumbnailCloudPlacement placement;
    placement.scale = static_cast<float>(scale);
    placement.originX = cellX + static_cast<int>((imageWidth - dx * scale) / 2 + 0.5);
    placement.originY = cellY + cellHeight - static_cast<int>((cellHeight - imageHeight) / 2.0 + 0.5);
    return placement;
}

int ThumbnailProgressLength(int span, int receivedBytes, int expectedBytes)
{
    if (span <= 0 || expectedBytes <= 0 || receivedBytes <= 0)
        return 0;
    // A server may send more than it announced: the bar stops at its end.
    const long long received = std::min(receivedBytes, expectedBytes);
    return static_cast<int>(span * received / expectedBytes);
}
