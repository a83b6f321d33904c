/*
 * Builds the web viewer's address by filling one of two printf-style templates under the classic
 * locale. It then appends the pixel position and a zoom suffix chosen by which template was used
 * and how many arguments it expects.
 */
#include "scene/tiles/SectionViewerUrl.h"

#include <boost/format.hpp>

#include <locale>

std::string SectionViewerUrl(const std::string& atlasImageViewer, const std::string& imageViewer, int imageKey,
                             int viewerParameter, int x, int y)
{
    std::string url;
    const char* suffix;
    if (!atlasImageViewer.empty()) {
        url = (boost::format(atlasImageViewer, std::locale::classic()) % imageKey % viewerParameter).str();
        suffix = "&resolution=4";
    } else {
        boost::format viewer(imageViewer, std::locale::classic());
        // A template expecting one argument gets the image key alone; any other count is fed both
        // values.
        if (viewer.expected_args() == 1) {
            url = (viewer % imageKey).str();
            suffix = "&z=50";
        } else {
            url = (viewer % imageKey % viewerParameter).str();
            suffix = "&z=7";
        }
    }
    return url + "&x=" + std::to_string(x) + "&y=" + std::to_string(y) + suffix;
}
