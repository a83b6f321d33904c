#pragma once

#include <string>

// Where a gallery cell puts its pieces, in window coordinates (origin bottom
// left), and the texts it shows. Kept apart from the cell so that drawing and
// hit-testing read the same places.

// The caption: the title, the plane and the score when there are any, then
// the symbol on a line of its own.
std::string FormatThumbnailCaption(const std::string& title, int planeOfSection, float score,
                                   const std::string& symbol);

// The text column right of the picture area: the caption, and below it a row
// holding the gene button, the similar button and "Download".
struct ThumbnailLabelPlaces
{
    int column = 0;
    int captionY = 0;
    int row = 0;

    int GeneButtonX() const { return column; }
    int SimilarButtonX() const { return column + 18; }
    int SearchButtonY() const { return row + 2; }
    int DownloadX() const { return column + 40; }
};

// The column starts columnOffset pixels right of the cell's corner; the pair
// of caption and button row is centred in a cell areaHeight pixels high.
ThumbnailLabelPlaces PlaceThumbnailLabels(int cellX, int cellY, int columnOffset, int areaHeight, int captionHeight,
                                          int downloadHeight);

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
