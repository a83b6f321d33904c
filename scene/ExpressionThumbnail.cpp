/*
 * An ExpressionThumbnail owns one GeneExpression data set and deletes it on replacement and at
 * destruction. The download, drawing, stream and display-list members make no changes, and
 * GetHeightForWidth and GetRequestUrl return 0 and an empty string.
 */
#include "scene/ExpressionThumbnail.h"

#include "data/GeneExpression.h"

ExpressionThumbnail::ExpressionThumbnail(GLDisplay* display, BrainExpressionModel* model, GeneExpression* dataSet)
    : display(display), model(model)
{
    SetDataSet(dataSet);
}

ExpressionThumbnail::~ExpressionThumbnail()
{
    delete dataSet;
}

void ExpressionThumbnail::DownloadComplete(const unsigned char*, int) {}
void ExpressionThumbnail::DownloadFailed(const std::string&) {}
void ExpressionThumbnail::HeadersReceived(const std::string&, int) {}
void ExpressionThumbnail::DataReceived(const unsigned char*, int) {}

// A null argument keeps the current data set. Otherwise the old set is deleted before the new
// pointer is stored, so dataSet must already be null or valid when the constructor calls this.
void ExpressionThumbnail::SetDataSet(GeneExpression* newDataSet)
{
    if (!newDataSet)
        return;
    delete dataSet;
    dataSet = newDataSet;
}

void ExpressionThumbnail::Draw(int, int, float, float) {}
int ExpressionThumbnail::GetHeightForWidth(float) { return 0; }
std::string ExpressionThumbnail::GetRequestUrl(int) { return {}; }
void ExpressionThumbnail::LoadFromStream(IOStream&) {}
void ExpressionThumbnail::BuildDisplayLists() {}
void ExpressionThumbnail::ResetCachePutCounter() {}
void ExpressionThumbnail::DeleteDisplayLists() {}
void ExpressionThumbnail::CancelRequest() {}
