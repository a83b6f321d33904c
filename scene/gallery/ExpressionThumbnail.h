#pragma once

#include "core/NetEventListener.h"
#include "gl/GLNames.h"

#include <string>

class BrainExpressionModel;
class GLDisplay;
class GeneExpression;
class IOStream;
class NetFile;

// The small turning point cloud of one gene's expression that the gene
// relation graph draws on its larger nodes: every point of the data set's
// first space dense enough to show, in its structure's colour, limited to the
// structures of the window's expression filter at each draw. The bytes come
// from the graph thumbnails' expression cache or from the atlas's grid
// service. GUI thread only; drawing needs the display's context current.
class ExpressionThumbnail : public NetEventListener
{
public:
    // Takes ownership of the data set and starts loading it at once: from the
    // cache within the constructor, otherwise by a transfer.
    ExpressionThumbnail(GLDisplay* display, BrainExpressionModel* model, GeneExpression* dataSet);
    ~ExpressionThumbnail() override;
    ExpressionThumbnail(const ExpressionThumbnail&) = delete;
    ExpressionThumbnail& operator=(const ExpressionThumbnail&) = delete;

    void DownloadComplete(const unsigned char* data, int length) override;
    void DownloadFailed(const std::string& message) override;
    void HeadersReceived(const std::string& contentType, int contentLength) override;
    void DataReceived(const unsigned char* chunk, int length) override;

    // Null changes nothing. Otherwise the previous data set, its transfer and
    // its point lists go, and the new one is loaded as by the constructor.
    virtual void SetDataSet(GeneExpression* dataSet);
    virtual GeneExpression* GetDataSet() { return dataSet; }
    virtual const GeneExpression* GetDataSet() const { return dataSet; }
    // The cloud centred on (x, y) in window pixels, `width` pixels wide,
    // turned by `angle` degrees about the vertical; nothing until loaded.
    virtual void Draw(int x, int y, float width, float angle);
    // The picture's height at that width; 0 while the data set has no space.
    virtual int GetHeightForWidth(float width);
    // The grid service's full data-set address for the window atlas's own
    // project; empty when there is none or the data set has no id.
    virtual std::string GetRequestUrl(int);
    // Reads the bytes once, in full, against the window atlas; unreadable
    // bytes make its 3-D data unavailable, silently.
    virtual void LoadFromStream(IOStream& stream);
    void BuildDisplayLists();

    // Tests start with the process-wide cache put counter at 0.
    static void ResetCachePutCounter();

private:
    void CancelRequest();

    GLDisplay* display;
    GeneExpression* dataSet = nullptr;
    BrainExpressionModel* model;
    GLDisplayListRange lists;
    NetFile* request = nullptr;
    bool loaded = false;
};
