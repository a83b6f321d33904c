#pragma once

#include "core/ImageBuffer.h"
#include "gl/GLTexture.h"
#include "gl/MouseListener.h"
#include "scene/tiles/TiledImageLayout.h"
#include "scene/tiles/ZoomifyInfoCompletionListener.h"
#include "scene/tiles/ZoomifyTileCompletionListener.h"
#include "scene/tiles/ZoomifyTileFetcher.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class AtlasSpace;
class GLTextBox;
class SceneRenderer;
class ZoomifyInfoFetcher;
struct SectionImage;

// The panel over the 3-D view that shows the microscope section image around
// a probed point, streamed as Zoomify tiles at the wanted resolution, with an
// optional expression overlay, a 100 µm ruler and an overview of the whole
// section beside it. The visible parts of all tiles go into one panel-sized
// texture per layer, so drawing is one quad. Needs a GL context of the group
// current when made, drawn and shown; GUI thread only.
class TiledImage : public ZoomifyInfoCompletionListener, public ZoomifyTileCompletionListener, public MouseListener
{
public:
    using Clock = std::function<double()>;

    // One tile of the panel with its two fetchers. Fetchers hold the record
    // as their client data, so records never move while they fetch.
    class Tile
    {
    public:
        virtual ~Tile() = default;

        bool requested = false;
        ImageBuffer imagePixels;
        ImageBuffer overlayPixels;
        TilePlacement placement;
        ZoomifyTileFetcher imageFetcher;
        ZoomifyTileFetcher overlayFetcher;
        bool imageReady = false;
        bool overlayReady = false;

        Tile();
    };

    // The clock throttles repaints; CurrentTimeSeconds by default.
    TiledImage(int panelWidth, int panelHeight, SceneRenderer* renderer, Clock clock = nullptr);
    ~TiledImage() override;
    TiledImage(const TiledImage&) = delete;
    TiledImage& operator=(const TiledImage&) = delete;

    void InfoReceived(ZoomifyInfoFetcher* fetcher) override;
    void InfoFailed(ZoomifyInfoFetcher* fetcher, const std::string& message) override;

    // In window coordinates with the panel's lower-left corner at the
    // origin; the overview box lies to the panel's right.
    virtual void Draw(float overlayAlpha);
    virtual void ShowRegionImage(const char* imagePath, int centreX, int centreY, int width, int height, int plane,
                                 float micronsPerPixel, float targetMicronsPerPixel, int imageKey, int viewerParameter,
                                 AtlasSpace* space, int left, int top, int fullWidth, int fullHeight,
                                 const char* extraQuery, const char* overlayQuery, const char* project);
    virtual void ShowTiledImage(const SectionImage* section, int viewerParameter, int centreX, int centreY, int plane,
                                float micronsPerPixel, float targetMicronsPerPixel, AtlasSpace* space,
                                const char* extraQuery, const char* overlayQuery, const char* project);
    // Hides the panel and stops every fetch.
    virtual void Clear();
    // An empty grey panel.
    virtual void ShowPlaceholder();
    virtual bool IsVisible() const { return visible; }
    virtual bool HasImage() const;
    // Opens the shown section in the web viewer; false when there is nothing
    // to open. Throws when the atlas's viewer templates do not fit.
    virtual bool OpenInBrowser();
    virtual void RequestTiles();
    // Clipped to both images.
    virtual void CopyPixels(const ImageBuffer* source, GLTexture* target, const int sourceOrigin[2],
                            const int destination[4]);
    virtual void CancelFetches();

    void TileReceived(ZoomifyTileFetcher* fetcher) override;
    void TileFailed(ZoomifyTileFetcher* fetcher, const std::string& message) override;
    void TileProgress(ZoomifyTileFetcher* fetcher, int bytes) override;

    // Positions relative to the panel's top-left corner, y downwards.
    bool MouseDown(int button, int x, int y, int modifiers, int time) override;
    bool MouseDoubleClick(int button, int x, int y, int modifiers, int time) override;

    const GLTexture& GetImageTexture() const { return *imageTexture; }
    const GLTexture& GetOverlayTexture() const { return *overlayTexture; }
    const ImageBuffer& GetOverviewPixels() const { return overviewPixels; }
    const TiledImageLayout& GetLayout() const { return layout; }
    int GetPendingCount() const { return pendingCount; }
    int GetReceivedCount() const { return receivedCount; }
    // The sentence the panel shows once loading ended with tiles missing;
    // empty otherwise.
    std::string GetNotice() const;
    bool IsOverviewShown() const { return overviewShown; }

private:
    void ShowImage(const std::string& imagePath, const std::string& overlayPath, int centreX, int centreY,
                   int plane, float micronsPerPixel, float targetMicronsPerPixel, int imageKey,
                   int viewerParameter, AtlasSpace* space);
    void ReceiveOverview(ZoomifyTileFetcher* fetcher);
    void ReceiveTile(Tile* tile, ZoomifyTileFetcher* fetcher, bool overlay);
    // Cancels the fetcher and takes its tile off the pending count when it
    // was still fetching.
    void CancelPending(ZoomifyTileFetcher& fetcher);
    void Repaint();
    void RepaintAndTrim();
    void FillPanelTextures();
    void DrawPanel(float overlayAlpha);
    void DrawRuler();
    void DrawOverview();
    void DrawProgress();
    void DrawNotice();
    bool InsidePanel(int x, int y) const;

    Clock clock;
    std::vector<std::unique_ptr<Tile>> tiles;
    std::unique_ptr<ZoomifyInfoFetcher> infoFetcher;
    ZoomifyTileFetcher overviewFetcher;
    std::shared_ptr<GLTexture> overviewTexture;
    ImageBuffer overviewPixels;
    bool overviewShown = false;
    // The overview pixels have not reached the texture yet.
    bool overviewStale = false;
    std::shared_ptr<GLTexture> imageTexture;
    std::shared_ptr<GLTexture> overlayTexture;
    SceneRenderer* renderer;
    std::string imageBaseUrl;
    std::string overlayBaseUrl;
    std::string imagePath;
    AtlasSpace* space = nullptr;
    int imageKey = 0;
    int viewerParameter = 0;
    int tileSize = 256;
    int centreX = -1;
    int centreY = -1;
    int panelWidth;
    int panelHeight;
    int overviewBoxWidth = 0;
    int overviewBoxHeight = 0;
    int imageWidth = 0;
    int imageHeight = 0;
    int left = 0;
    int top = 0;
    int fullWidth = 0;
    int fullHeight = 0;
    TiledImageLayout layout;
    int pendingCount = 0;
    int receivedCount = 0;
    // Tiles that could not be fetched or decoded since the last request:
    // their area stays white.
    int missingCount = 0;
    // Made at the first draw that needs it, where the context is current.
    std::shared_ptr<GLTextBox> noticeText;
    std::string noticeShown;
    double lastRepaintTime = 0;
    double lastProgressTime = 0;
    int progressCounter = 0;
    int plane = 0;
    float micronsPerPixel = 1;
    float targetMicronsPerPixel = 8;
    bool visible = false;
    bool placeholder = false;
    std::string extraQuery;
    std::string overlayQuery;
    std::string project;
};
