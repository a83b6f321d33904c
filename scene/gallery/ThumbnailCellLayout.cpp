#include "scene/gallery/ThumbnailCellLayout.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cmath>
#include <locale>
#include <vector>

namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6";

// The caption's bottom stands this far above the button row.
constexpr int kCaptionGap = 6;
// The search buttons' icons stand 2 pixels above the row and are 16 high.
constexpr int kSearchButtonsHeight = 2 + 16;
// Buttons take presses, and show their pressed frame, a pixel beyond their
// face.
constexpr int kHitMargin = 1;

// The byte offsets in text where a character starts, then its length.
std::vector<std::size_t> CharacterBoundaries(const std::string& text)
{
    std::vector<std::size_t> boundaries;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            boundaries.push_back(i);
    }
    boundaries.push_back(text.size());
    return boundaries;
}

}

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

std::string FitThumbnailCaption(const std::string& caption, const std::function<bool(const std::string&)>& fits)
{
    if (fits(caption))
        return caption;
    const std::size_t split = caption.rfind('\n');
    const std::string head = caption.substr(0, split);
    const std::string symbolLine = split == std::string::npos ? std::string() : caption.substr(split);
    const std::vector<std::size_t> boundaries = CharacterBoundaries(head);
    for (const std::string& tail : {symbolLine, std::string()}) {
        // The head cut after `characters` characters.
        auto shortened = [&](std::size_t characters) {
            std::string text = head.substr(0, boundaries[characters]);
            if (text.size() == head.size())
                return text + tail;
            // No dangling separator before the ellipsis.
            while (!text.empty() && (text.back() == ' ' || text.back() == '-'))
                text.pop_back();
            return text + kEllipsis + tail;
        };
        if (!fits(shortened(0)))
            continue;
        // The longest that fits, by halving: `low` characters fit, `high`
        // do not or are more than there are.
        std::size_t low = 0;
        std::size_t high = boundaries.size();
        while (high - low > 1) {
            const std::size_t middle = (low + high) / 2;
            if (fits(shortened(middle)))
                low = middle;
            else
                high = middle;
        }
        return shortened(low);
    }
    return std::string();
}

ThumbnailLabelPlaces PlaceThumbnailLabels(int cellX, int cellY, const ThumbnailLabelSizes& sizes)
{
    ThumbnailLabelPlaces places;
    places.column = cellX + sizes.columnOffset;
    const int lineHeight = sizes.captionLineHeight;
    const int boxHeight = lineHeight * sizes.captionBoxLines;
    const int height = sizes.cellHeight;

    // The caption above the row, the pair a little above the cell's middle.
    int y0 = height - (boxHeight + sizes.downloadHeight + kCaptionGap) / 2 - boxHeight / 2;
    int row = y0 - sizes.downloadHeight - kCaptionGap;
    int lines = sizes.captionBoxLines;
    const int rowHeight = std::max(sizes.downloadHeight, kSearchButtonsHeight) + kHitMargin;
    if (row < kHitMargin) {
        // The font is too large for the cell: the caption keeps the lines
        // that fit above the row, and the two are centred.
        lines = 0;
        const int room = height - kHitMargin - rowHeight - kCaptionGap;
        while (lines < sizes.captionBoxLines && (lines + 1) * lineHeight <= room)
            ++lines;
        const int pair = rowHeight + (lines > 0 ? kCaptionGap + lines * lineHeight : 0);
        row = kHitMargin + std::max(height - kHitMargin - pair, 0) / 2;
        y0 = row + rowHeight + kCaptionGap + lines * lineHeight - boxHeight;
    }
    places.showsRow = row >= kHitMargin && row + rowHeight <= height;
    if (!places.showsRow)
        lines = 0;
    places.captionY = cellY + y0;
    places.captionLines = lines;
    places.row = cellY + row;
    // The face reaches x + width, and takes presses on that column too.
    places.showsDownload = places.showsRow && places.DownloadX() + sizes.downloadWidth < cellX + sizes.cellWidth;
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
