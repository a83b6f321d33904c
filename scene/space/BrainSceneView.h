#pragma once

#include "gl/GLTextureButton.h"
#include "gl/MouseListener.h"
#include "scene/common/SpaceScene.h"
#include "scene/renderer/BrainSceneRenderer.h"

#include <map>
#include <memory>

class AtlasSpace;
class BrainExpressionModel;
class ColoredMeshExpressionRenderer;
class Colormap;
class CuttingPlaneRenderer;
class ExpressionRenderer;
class ExpressionStructureControl;
class GLTextBox;
class GeneExpression;
class MPRRenderer;
class MovePlaneMouseTool;
class PointSetRenderer;
class ProbeMouseTool;
class ProjectionMapLayer;
class SeedLayer;
class VolumeLayer;
struct BrainStructure;
struct LabelMetrics;
struct ViewExtent;

// The scene of one coordinate space of an atlas window: the layers drawn in
// that space (slices, clipping box, point set, seed overlays, volumes, one
// expression layer per data set, the coloured meshes and the structure
// strips), its viewport, projection and model transform, and its window-space
// decorations (space name, zoom and close buttons). The space's structure
// meshes are drawn from its mesh set every frame. GUI thread only, with the
// window's context current.
class BrainSceneView : public MouseListener, public SpaceScene
{
public:
    using ExpressionLayers = std::multimap<GeneExpression*, std::shared_ptr<ExpressionRenderer>>;
    using StructureControls = std::map<GeneExpression*, std::shared_ptr<ExpressionStructureControl>>;

    BrainSceneView(BrainSceneRenderer* renderer, AtlasSpace* space);
    ~BrainSceneView() override;
    BrainSceneView(const BrainSceneView&) = delete;
    BrainSceneView& operator=(const BrainSceneView&) = delete;

    // Positions y downwards, as the display gives them.
    bool MouseDown(int button, int x, int y, int modifiers, int time) override;
    bool MouseUp(int button, int x, int y, int modifiers, int time) override;
    bool MouseMove(int x, int y, int modifiers, int time) override;
    bool MouseLeave(int time) override;
    void MouseCaptureLost() override;

    AtlasSpace* GetAtlasSpace() override;
    BrainSceneRenderer* GetRenderer() override;
    BrainExpressionModel* GetModel() override;
    virtual void Render();
    virtual void SetViewport(int x, int y, int width, int height);
    void Redraw() override;
    virtual void ApplyViewport();
    virtual void ApplyModelTransform();
    bool IsVisible() override;
    virtual void SetVisible(bool visible);
    virtual void Pan(int dx, int dy);
    // The tool that takes the drag of what the press hit, or null when the
    // press was handled at once or hit nothing.
    virtual MouseListener* Pick(int x, int y, bool centre, MovePlaneMouseTool* planeTool);
    virtual void InvalidateExpressionLayers();
    virtual void UpdateSliceLayer();
    virtual void SyncCurrentDataSet();
    int GetX() override;
    int GetY() override;
    int GetWidth() override;
    int GetHeight() override;
    void SetClipPlanes(bool on) override;
    // False, with nothing changed, for a data set of another space.
    virtual bool AddDataSet(GeneExpression* dataSet);
    virtual void RemoveDataSet(GeneExpression* dataSet);
    virtual void UpdateExpressionLayers();
    virtual void UpdateStructureControls();
    virtual void UpdateProjectionLayer(GeneExpression* dataSet);
    virtual void RestoreProjectionLayers(GeneExpression* dataSet);
    virtual void SetVolumeWindow(float low, float high);
    virtual void SetSeedVolumeWindow(float low, float high);
    virtual bool HasProbeTarget();
    virtual void UpdateSeedLayer();
    virtual void DrawOverlay();
    virtual void GetLabelPosition(int* x, int* y);
    // Projection matrix current and reset by the caller.
    virtual void SetupProjection(int width, int height);
    virtual void DrawExpressionLayers();
    virtual void DrawSceneCompass();

    // For the layers' and the renderer's tests.
    const ExpressionLayers& GetExpressionLayers() const { return expressionLayers; }
    const StructureControls& GetStructureControls() const { return structureControls; }
    ExpressionStructureControl* GetActiveStructureControl() const { return activeStructureControl; }
    ColoredMeshExpressionRenderer* GetColoredMeshLayer() const { return coloredMeshLayer.get(); }
    MPRRenderer* GetSlices() const { return slices.get(); }
    CuttingPlaneRenderer* GetClippingBox() const { return clippingBox.get(); }
    PointSetRenderer* GetPointSet() const { return pointSet.get(); }
    ProbeMouseTool* GetProbeTool() const { return probeTool.get(); }
    SeedLayer* GetSeedLayer() const { return seedLayer.get(); }
    ProjectionMapLayer* GetProjectionMap() const { return projectionMap.get(); }
    VolumeLayer* GetDataSetVolume() const { return dataSetVolume.get(); }
    VolumeLayer* GetReferenceVolume() const { return referenceVolume.get(); }
    GLTextureButton& GetZoomButton() { return zoomButton; }
    GLTextureButton& GetCloseButton() { return closeButton; }
    bool AreButtonsShown() const { return buttonsShown; }

private:
    // Construction and drawing.
    void CreateFixedLayers();
    bool IsPseudoStructurePresent(int id);
    bool IsPseudoStructureShown(int id);
    bool IsStructureShown(const BrainStructure* record);
    ViewExtent GetViewExtent(int viewWidth, int viewHeight);
    LabelMetrics GetLabelMetrics();
    void DrawVolumes(const BrainStructure* referenceRecord);

    // Data-set layers.
    void SelectStructureControlFor(GeneExpression* dataSet);
    ExpressionStructureControl* GetActiveStructureControl(bool refresh);
    // The gene colour mode's map, else the atlas's default one; may be null.
    Colormap* GetStructureColormap();

    // Picking and mouse input.

    BrainSceneRenderer* renderer;
    AtlasSpace* space;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool visible = false;
    bool buttonsShown = false;
    ExpressionLayers expressionLayers;
    std::shared_ptr<ColoredMeshExpressionRenderer> coloredMeshLayer;
    GLTextureButton zoomButton;
    GLTextureButton closeButton;
    GLTextureButton* pressedButton = nullptr;
    std::shared_ptr<ProbeMouseTool> probeTool;
    std::shared_ptr<MPRRenderer> slices;
    std::shared_ptr<CuttingPlaneRenderer> clippingBox;
    std::shared_ptr<VolumeLayer> referenceVolume;
    std::shared_ptr<SeedLayer> seedLayer;
    std::shared_ptr<ProjectionMapLayer> projectionMap;
    std::shared_ptr<VolumeLayer> dataSetVolume;
    std::shared_ptr<PointSetRenderer> pointSet;
    std::shared_ptr<GLTextBox> label;
    ExpressionStructureControl* activeStructureControl = nullptr;
    StructureControls structureControls;
};
