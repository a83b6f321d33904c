#pragma once

#include "core/NetEventListener.h"
#include "gl/GLNames.h"
#include "gl/MouseListener.h"

#include <memory>
#include <string>

class GLTextBox;
class GLTextureButton;
class GeneExpression;
class IOStream;
class NetFile;
class SearchController;
class ThumbnailCellOwner;
struct ThumbnailLabelPlaces;

// One cell of the gene thumbnail gallery: a search result drawn as a cloud of
// coloured points that turns with the gallery's angle, a caption, and buttons
// for a text search on the gene, a similar-genes search and "Download". The
// thumbnail comes from the process's gallery byte cache or from the atlas's
// grid service. Positions, drawn and received, are the gallery's window
// coordinates (origin bottom left). A cell owns text boxes, buttons, display
// lists and a live transfer, so it is neither copied nor moved: the gallery
// builds its cells in place. GUI thread only; the owner's display context is
// current while a cell is set up, drawn or cleared.
class ExpressionThumbnailRenderer : public NetEventListener, public MouseListener
{
public:
    ExpressionThumbnailRenderer();
    ~ExpressionThumbnailRenderer() override;
    ExpressionThumbnailRenderer(const ExpressionThumbnailRenderer&) = delete;
    ExpressionThumbnailRenderer& operator=(const ExpressionThumbnailRenderer&) = delete;

    void DownloadComplete(const unsigned char* data, int length) override;
    void DownloadFailed(const std::string& message) override;
    void HeadersReceived(const std::string& contentType, int contentLength) override;
    void DataReceived(const unsigned char* chunk, int length) override;

    // The bottom-left corner of the cell.
    virtual void SetPosition(int x, int y);
    // Only the first call counts: it makes the text boxes and buttons on the
    // owner's display.
    virtual void SetOwner(ThumbnailCellOwner* owner);
    virtual void SetSearchController(SearchController* controller);
    // Shows a data set (not owned; null empties the cell): from the cache at
    // once, else by starting the thumbnail transfer. Throws
    // std::runtime_error when the transfer cannot be addressed or started,
    // after marking the data set unavailable: the cell stays shown with
    // "3D not available".
    virtual void SetDataSet(GeneExpression* dataSet);
    // Back to empty: the transfer is cancelled and the display lists go.
    virtual void Clear();
    // A data set is shown.
    virtual bool IsLoaded();
    // Reads the thumbnail into the data set once; an unreadable one makes the
    // data set unavailable.
    virtual void LoadThumbnail(IOStream& stream);
    // The grid service's address of the data set's thumbnail (true) or full
    // data (false); empty when its project has no grid service.
    virtual std::string BuildUrl(bool thumbnail);

    bool MouseDown(int button, int x, int y, int modifiers, int time) override;
    bool MouseUp(int button, int x, int y, int modifiers, int time) override;
    bool MouseMove(int x, int y, int modifiers, int time) override;
    void MouseCaptureLost() override {}

    // Only while a data set is shown.
    void Draw();
    // The caption, buttons and progress, with the text column at x + xo in a
    // cell area h pixels high.
    void DrawLabels(int xo, int h);
    void BuildDisplayLists();
    void UpdateCaption();

    GeneExpression* GetDataSet() const { return dataSet; }
    int GetX() const { return x; }
    int GetY() const { return y; }

private:
    enum class Button
    {
        None,
        Download,
        Gene,
        Similar,
    };

    void ShowNotAvailable();
    void MarkUnavailable();
    void DrawCloud();
    // Where the labels go in the gallery's cells, or in a cell area h pixels
    // high with the text column at x + xo.
    ThumbnailLabelPlaces LabelPlaces();
    ThumbnailLabelPlaces LabelPlaces(int xo, int h);
    // The caption, shortened to the lines it may take.
    void FitCaption(int lines);
    bool ShowsGeneButton();
    bool ShowsSimilarButton();
    bool ShowsDownloadButton();
    // Whether (px, py) lies on the button where it is drawn.
    bool IsOver(Button button, int px, int py);
    bool* PressedFlag(Button button);
    // shifted: the Shift key was held at the release.
    void Act(Button button, bool shifted);

    ThumbnailCellOwner* owner = nullptr;
    GeneExpression* dataSet = nullptr;
    int x = 0;
    int y = 0;
    bool shown = false;
    GLDisplayListRange lists;
    int expectedBytes = 0;
    int receivedBytes = 0;
    std::shared_ptr<GLTextBox> messageBox;
    std::shared_ptr<GLTextBox> captionBox;
    std::unique_ptr<GLTextureButton> downloadButton;
    std::unique_ptr<GLTextureButton> geneButton;
    std::unique_ptr<GLTextureButton> similarButton;
    Button pressedButton = Button::None;
    NetFile* request = nullptr;
    SearchController* controller = nullptr;
    bool loaded = false;
    bool downloadOffered = false;
    bool downloadPressed = false;
    bool genePressed = false;
    bool similarPressed = false;
    // The lines the caption was last fitted to.
    int captionLines = -1;
};
