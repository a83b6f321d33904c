#pragma once

#include "core/UserPreferencesListener.h"
#include "data/BrainExpressionModelListener.h"
#include "gl/GLInteractiveRenderer.h"
#include "gl/GLNames.h"
#include "gl/TimerListener.h"
#include "scene/common/SceneRenderer.h"
#include "scene/controls/ImageControlBar.h"
#include "scene/tools/MovePlaneMouseTool.h"
#include "scene/tools/PanMouseTool.h"
#include "scene/tools/Trackball.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AtlasSpace;
class Bookmark;
class BookmarkInterpolator;
class BrainSceneView;
class ExpressionLevelThresholdControl;
class ExpressionThresholdControl;
class GLDisplay;
class GLTextBox;
class GeneExpression;
class SearchController;
class TabControlRenderer;
class TiledImage;
class VolumeThresholdControl;
struct BrainStructure;
struct Expressor;
struct SectionImage;

// The renderer of an atlas window's "Detail View": one per-space scene per
// coordinate space of the atlas laid out side by side, the window-space
// overlays on top (tab strip, information text, section image and its bar,
// threshold control, read-outs, attribution, compass), the model's events
// turned into work on views and overlays, the animation timer, and the
// routing of mouse and key input to overlays, tools and views. GUI thread
// only, inside the display's message handling.
class BrainSceneRenderer : public GLInteractiveRenderer,
                           public BrainExpressionModelListener,
                           public TimerListener,
                           public UserPreferencesListener,
                           public SceneRenderer
{
public:
    // Where exceptions caught in model events and timer ticks are reported.
    using ErrorReporter = std::function<void(const std::string& text)>;
    // Makes the scene of one space; tests hand in one that makes observable
    // scenes.
    using ViewFactory =
        std::function<std::shared_ptr<BrainSceneView>(BrainSceneRenderer* renderer, AtlasSpace* space)>;

    // The display's context must be current: the constructor makes text
    // boxes through it. Without a factory the scenes are plain ones.
    BrainSceneRenderer(GLDisplay* display, BrainExpressionModel* model, TabControlRenderer* tabs,
                       SearchController* controller, const ViewFactory& makeView = {});
    ~BrainSceneRenderer() override;
    BrainSceneRenderer(const BrainSceneRenderer&) = delete;
    BrainSceneRenderer& operator=(const BrainSceneRenderer&) = delete;

    void Initialize() override;
    void Render() override;
    void Resize(int width, int height) override;
    void SetActive(bool active) override;

    virtual void GoToBookmark(Bookmark* bookmark, bool immediate);
    // space may be null.
    virtual void CenterOnStructure(BrainStructure* structure, bool immediate, AtlasSpace* space);
    virtual void CenterOnPoint(const float point[3], bool immediate, AtlasSpace* space);
    virtual int GetVisibleViewCount();
    virtual bool AreAllViewsVisible();
    virtual AtlasSpace* GetVisibleViewSpace(int n);
    // Null shows every view.
    virtual void ShowOnlyView(BrainSceneView* view);
    virtual void LayoutViews();
    virtual void NotifyMouseLeave();
    void Pan(int dx, int dy) override;
    virtual void PositionLights();
    void SetAnimating(bool on) override;
    BrainExpressionModel* GetModel() override;
    virtual BrainExpressionModel* GetExpressionModel();
    GLDisplay* GetDisplay() override;
    void Redraw() override;
    virtual Trackball* GetTrackball();
    virtual TiledImage* GetTiledImage();
    virtual SearchController* GetSearchController();
    bool HasSectionImage() override;
    void ViewImages() override;
    virtual void ShowFullResolutionImage();
    void HideSectionImage() override;
    virtual void ResetSectionImage();
    void InvalidateExpressionLayers() override;
    int GetWidth() override;
    int GetHeight() override;
    // Empty when no visible view holds the point (y downwards).
    virtual std::shared_ptr<BrainSceneView> GetViewAt(int x, int y);
    virtual void AddDataSet(GeneExpression* dataSet);
    virtual void RemoveDataSet(GeneExpression* dataSet);
    virtual void ShowOnlyDataSet(GeneExpression* dataSet, bool show);
    virtual void DrawCompass();
    virtual void DrawOverlays();
    virtual void UpdateSectionImage();
    // A null section clears the image.
    virtual void ShowSectionImage(const SectionImage* section, int viewerParameter, int centreX, int centreY,
                                  int plane, float micronsPerPixel, float targetMicronsPerPixel, AtlasSpace* space,
                                  const char* extraQuery, const char* overlayQuery, const char* project);
    virtual void SyncTrackballFromModel();
    virtual void SyncCurrentDataSet();
    virtual ExpressionThresholdControl* GetThresholdControl();
    virtual ExpressionLevelThresholdControl* GetLevelThresholdControl();
    virtual VolumeThresholdControl* GetVolumeThresholdControl();
    virtual void UpdateVolumeColormap();
    virtual void UpdateThresholdControls();
    virtual bool ShowsSeedLayer();
    virtual void RefreshViews();

    // Positions y downwards.
    bool MouseDown(int button, int x, int y, int modifiers, int time) override;
    bool MouseUp(int button, int x, int y, int modifiers, int time) override;
    bool MouseDoubleClick(int button, int x, int y, int modifiers, int time) override;
    bool MouseMove(int x, int y, int modifiers, int time) override;
    bool MouseWheel(int x, int y, int modifiers, int delta, int time) override;
    void MouseCaptureLost() override;
    bool CharacterTyped(int character, int modifiers, int time) override;
    bool NavigationKeyPressed(int key, int modifiers, int time) override;

    void OnModelChanged(int event, BrainExpressionModel* model, int param) override;
    void TimerTick() override;
    void PreferenceChanged(int preferenceId) override;

    // The window routes these to its status bar; standard error until then.
    void SetErrorReporter(ErrorReporter reporter);

    // For tests.
    const std::vector<std::shared_ptr<BrainSceneView>>& GetViews() const { return views; }
    BrainSceneView* GetActiveView() const { return activeView; }
    MouseListener* GetMouseReceiver() const { return mouseReceiver; }
    MovePlaneMouseTool* GetMovePlaneTool() { return &movePlaneTool; }
    PanMouseTool* GetPanTool() { return &panTool; }
    ImageControlBar* GetImageControlBar() { return &imageControlBar; }
    GLTextBox* GetInformationText() const { return informationText.get(); }
    float GetCompassSize() const { return compassSize; }
    bool IsAnimating() const { return animating; }
    BookmarkInterpolator* GetTransition() const { return transition.get(); }

private:
    // Frame, layout and model events.
    void ReportError(const std::string& text);
    void HandleModelEvent(int event, int param);
    void BuildCompassList();
    // Every view in view order; the list never changes size, so a call that
    // sends further model events cannot invalidate the walk.
    void ForEachView(const std::function<void(BrainSceneView&)>& call);
    int TabStripHeight() const;
    void DrawFrameRate();

    // Input and commands.
    bool RunSectionPlaneKey(int axis, bool forward);
    // Offers a press to the tab strip, the compass, the section image, the
    // threshold controls and the view under it, and chooses the tool; true
    // when the press goes on to the chosen receiver.
    bool RoutePress(int button, int x, int y, int modifiers, int time);
    // The first shown threshold control that takes what `offer` gives it.
    MouseListener* ThresholdControlTaking(const std::function<bool(MouseListener*)>& offer);
    void ClearSectionImage();
    // The data set's own section image of the probed point, or none.
    void ShowProbedSection(GeneExpression* dataSet, const Expressor* expressor, AtlasSpace* space);
    // The seed-correlation service's page for the seed, opened in the browser.
    void OpenSeedCorrelationPage(AtlasSpace* space);

    BrainExpressionModel* model;
    GLDisplay* display;
    std::vector<std::shared_ptr<BrainSceneView>> views;
    BrainSceneView* activeView = nullptr;
    ImageControlBar imageControlBar;
    std::shared_ptr<TiledImage> sectionImage;
    TabControlRenderer* tabs;
    SearchController* searchController;
    std::map<GeneExpression*, std::shared_ptr<ExpressionThresholdControl>> thresholdControls;
    ExpressionThresholdControl* cachedThresholdControl = nullptr;
    std::map<GeneExpression*, std::shared_ptr<ExpressionLevelThresholdControl>> levelControls;
    ExpressionLevelThresholdControl* cachedLevelControl = nullptr;
    std::shared_ptr<VolumeThresholdControl> volumeControl;
    bool thresholdCacheDirty = true;
    bool levelCacheDirty = true;
    bool animating = false;
    std::shared_ptr<BookmarkInterpolator> transition;
    int windowX = 0;
    int windowY = 0;
    int width = 0;
    int height = 0;
    float compassSize = 180.0f;
    bool showFrameRate = false;
    bool showWindowSize = false;
    std::shared_ptr<GLTextBox> informationText;
    std::shared_ptr<GLTextBox> frameRateText;
    std::shared_ptr<GLTextBox> windowSizeText;
    std::shared_ptr<GLTextBox> attributionText;
    MouseListener* mouseReceiver = nullptr;
    PanMouseTool panTool;
    MovePlaneMouseTool movePlaneTool;
    Trackball trackball;
    bool compassHover = false;
    GLName compassList{GLNameKind::DisplayList};
    ErrorReporter errorReporter;
};
