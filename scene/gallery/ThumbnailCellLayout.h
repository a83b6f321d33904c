#pragma once

#include <functional>
#include <string>

// Where a gallery cell puts its pieces, in window coordinates (origin bottom
// left), and the texts it shows. Kept apart from the cell so that drawing and
// hit-testing read the same places.

// The caption: the title, the plane and the score when there are any, then
// the symbol on a line of its own.
std::string FormatThumbnailCaption(const std::string& title, int planeOfSection, float score,
                                   const std::string& symbol);

// The caption as it is when `fits` takes it, else shortened until it does:
// the first line (title, plane and score) loses characters from its end,
// marked by an ellipsis, while the symbol keeps its line; when even the
// ellipsis and the symbol do not fit, the first line is shortened alone.
// Empty when nothing fits.
std::string FitThumbnailCaption(const std::string& caption, const std::function<bool(const std::string&)>& fits);

// What the text column right of the picture area is laid out from, in
// pixels.
struct ThumbnailLabelSizes
{
    int cellWidth = 0;
    int cellHeight = 0;
    // The column starts this far right of the cell's corner.
    int columnOffset = 0;
    int captionLineHeight = 0;
    // The lines the caption box holds.
    int captionBoxLines = 0;
    int downloadWidth = 0;
    int downloadHeight = 0;
};

// The text column: the caption, and below it a row holding the gene button,
// the similar button and "Download". Everything placed lies inside the cell,
// so that the gallery, which hands a click to the cell under it, hands a
// button's clicks to the cell that draws it.
struct ThumbnailLabelPlaces
{
    int column = 0;
    // The caption box's lower-left corner. Only its first captionLines lines
    // lie inside the cell: the caption may take no more.
    int captionY = 0;
    int captionLines = 0;
    int row = 0;
    // The button row fits the cell's height, and "Download" the room right
    // of the two search buttons; what does not fit is neither drawn nor hit.
    bool showsRow = false;
    bool showsDownload = false;

    int GeneButtonX() const { return column; }
    int SimilarButtonX() const { return column + 18; }
    int SearchButtonY() const { return row + 2; }
    int DownloadX() const { return column + 40; }
};

// The caption and the row are centred, a little high, in the cell; where the
// font is too large for that, the caption gives up lines from the bottom
// until the pair fits.
ThumbnailLabelPlaces PlaceThumbnailLabels(int cellX, int cellY, const ThumbnailLabelSizes& sizes);

// A volume of dimensions dx, dy, dz voxels fitted into the picture area of a
// cell: the scale (at most 1) and the window point where the volume's origin
// goes, its y running down from the top of the picture area.
struct ThumbnailCloudPlacement
{
    float scale = 1.0f;
    int originX = 0;
    int originY = 0;
};

ThumbnailCloudPlacement PlaceThumbnailCloud(int cellX, int cellY, int imageWidth, int imageHeight, int cellHeight,
                                            const unsigned dimensions[3]);

// The length of the download progress bar filling `span` pixels when done.
int ThumbnailProgressLength(int span, int receivedBytes, int expectedBytes);
