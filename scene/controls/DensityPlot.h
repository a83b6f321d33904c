#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Colormap;
struct ExpressorGroup;

// The geometry and drag arithmetic of the density-intensity plot: density
// (0 to 100) across, intensity (minimum to maximum) upwards, and the
// rectangle of the model's two thresholds on it. Window coordinates, y
// upwards.
struct DensityPlot
{
    static constexpr int Size = 150;
    // The density axis ends 5 pixels short of the image's right edge.
    static constexpr int DensityLength = 145;
    // The colour strip takes the image's first columns.
    static constexpr int FirstDotColumn = 5;
    static constexpr int Zone = 5;

    enum Part
    {
        None = 0,
        LowerRightCorner = 1,
        LowerLeftCorner = 2,
        UpperRightCorner = 3,
        UpperLeftCorner = 4,
        LowerEdge = 5,
        RightEdge = 6,
        LeftEdge = 7,
        UpperEdge = 8,
        Inside = 9,
    };

    // The thresholds as the model keeps them: an upper of -1 has no limit.
    struct Thresholds
    {
        float intensityLower = 0;
        float intensityUpper = -1;
        float densityLower = 0;
        float densityUpper = -1;
    };

    struct Rectangle
    {
        int xLow = 0;
        int xHigh = 0;
        int yLow = 0;
        int yHigh = 0;
    };

    // In the lower right corner of a display `displayWidth` wide, above the
    // density title of line height `titleHeight`.
    static DensityPlot Place(int displayWidth, int titleHeight, float minimum, float maximum);

    int DensityX(float density) const;
    // An intensity range of no width puts every value at the bottom.
    int IntensityY(float intensity) const;
    bool Contains(int x, int y) const;
    Rectangle RectangleOf(const Thresholds& thresholds) const;
    // grabX and grabY (may be null) become the pointer's distance from the
    // rectangle's lower left corner when the inside is hit.
    Part PartAt(int x, int y, const Rectangle& rectangle, int* grabX, int* grabY) const;
    // One drag step of `part` to (x, y); the rectangle keeps at least one
    // pixel each way and stays on the plot.
    Rectangle Drag(Part part, int x, int y, int grabX, int grabY, Rectangle rectangle) const;
    // The thresholds a rectangle stands for; the intensities stay as in
    // `current` when the intensity range has no width.
    Thresholds ThresholdsOf(const Rectangle& rectangle, const Thresholds& current) const;

    std::string LowerIntensityLabel(float lower) const;
    std::string UpperIntensityLabel(float upper) const;
    static std::string LowerDensityLabel(float lower);
    static std::string UpperDensityLabel(float upper);

    // The image column and row (row 0 at the top) of a dot.
    static int DotColumn(float density);
    int DotRow(float intensity) const;

    int left = 0;
    int right = 0;
    int bottom = 0;
    int top = 0;
    float minimum = 0;
    float maximum = 255;
};

// The intensity axis's lower end for a colour map: its first non-black entry
// rounded down to a multiple of 5; 0 without a map.
float IntensityMinimum(const Colormap* colourMap);

// Puts each group's expressors into a cleared Size x Size image of BGRA
// pixels in the group structure's colour (grey for a structure outside the
// annotation). A pixel that holds a dot already
// takes the new colour only when draw() gives 0.5 or more, so that crowded
// structures share it at random.
void DrawExpressorDots(const std::vector<ExpressorGroup>& groups, const DensityPlot& plot,
                       const std::function<double()>& draw, std::uint8_t* pixels);

// The colour map along the intensity axis, in the image's first columns,
// through the expression window.
void PaintIntensityStrip(const DensityPlot& plot, const float window[2], const Colormap& colourMap,
                         std::uint8_t* pixels);
