#pragma once

// Whether a floor draws the pixels of the frame it stands for. The two
// pictures are compared outside the frame's flat overlays (text, buttons,
// tab strip, corner compass), which the floor leaves out: those are the
// pixels an overlay-only picture of the frame covers. A pixel differs when
// one of its four channels is off by more than kChannelSlack; the floor
// passes while at most kDifferingShare of the compared pixels differ. Both
// pictures are written next to each other into the temporary folder when
// it fails, to be looked at.

#include "PngFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

constexpr int kChannelSlack = 2;
constexpr double kDifferingShare = 0.001;

struct PixelLikeness
{
    std::size_t compared = 0;
    std::size_t differing = 0;
    std::size_t overlay = 0;
    // Pixels the frame draws on (not the clear colour) outside the overlays.
    std::size_t drawn = 0;
    int largestDifference = 0;

    double DifferingShare() const { return compared ? static_cast<double>(differing) / compared : 0.0; }
    bool Alike() const { return compared > 0 && DifferingShare() <= kDifferingShare; }
};

inline int ChannelDifference(std::uint32_t a, std::uint32_t b)
{
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8)
        largest = std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return largest;
}

// All three pictures of one size; `overlays` is the frame with only its
// overlays drawn on the clear colour 0.
inline PixelLikeness ComparePixels(const std::vector<std::uint32_t>& frame, const std::vector<std::uint32_t>& floor,
                                   const std::vector<std::uint32_t>& overlays)
{
    PixelLikeness likeness;
    if (frame.size() != floor.size() || frame.size() != overlays.size())
        return likeness;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (overlays[i] != 0) {
            ++likeness.overlay;
            continue;
        }
        ++likeness.compared;
        likeness.drawn += frame[i] != 0;
        const int difference = ChannelDifference(frame[i], floor[i]);
        likeness.largestDifference = std::max(likeness.largestDifference, difference);
        likeness.differing += difference > kChannelSlack;
    }
    return likeness;
}

// Prints the comparison and gives "" when alike, else why the floor may not
// be timed (after writing both pictures out).
inline std::string CheckFloorPixels(const std::string& name, int width, int height,
                                    const std::vector<std::uint32_t>& frame, const std::vector<std::uint32_t>& floor,
                                    const std::vector<std::uint32_t>& overlays)
{
    const PixelLikeness likeness = ComparePixels(frame, floor, overlays);
    const double total = static_cast<double>(frame.size());
    std::printf("%s: floor against frame, %zu of %zu compared pixels differ (%.4f%%, largest channel difference %d); "
                "%zu drawn pixels compared, %zu overlay pixels (%.2f%%) left out\n",
                name.c_str(), likeness.differing, likeness.compared, 100.0 * likeness.DifferingShare(),
                likeness.largestDifference, likeness.drawn, likeness.overlay, 100.0 * likeness.overlay / total);
    if (likeness.Alike())
        return {};
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    WritePng((folder / ("corvane-" + name + "-frame.png")).string(), width, height, frame);
    WritePng((folder / ("corvane-" + name + "-floor.png")).string(), width, height, floor);
    std::fprintf(stderr, "%s: the floor does not draw the frame's pixels; both written to %s\n", name.c_str(),
                 folder.c_str());
    return "the floor does not draw the frame's pixels (" + std::to_string(likeness.differing) + " differ)";
}

}
