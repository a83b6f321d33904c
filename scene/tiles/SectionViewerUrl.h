#pragma once

#include <string>

// The web viewer's address for a section image at pixel (x, y) of the
// section. The atlas-image viewer, when the atlas has one, takes the image
// and the viewer parameter; otherwise the image viewer takes the image
// alone, or the image and the viewer parameter. A template that needs other
// values throws the format library's exception.
std::string SectionViewerUrl(const std::string& atlasImageViewer, const std::string& imageViewer, int imageKey,
                             int viewerParameter, int x, int y);
