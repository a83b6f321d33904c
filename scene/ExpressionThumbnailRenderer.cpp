/*
 * ExpressionThumbnailRenderer records its position and search controller and reports the shown
 * flag as its loaded state. The other members leave state unchanged. MouseDown and MouseUp return
 * false while MouseMove returns true for every argument, and BuildUrl returns an empty string.
 */
#include "scene/ExpressionThumbnailRenderer.h"

#include "gl/GLTextureButton.h"

ExpressionThumbnailRenderer::ExpressionThumbnailRenderer() = default;

ExpressionThumbnailRenderer::~ExpressionThumbnailRenderer() = default;

void ExpressionThumbnailRenderer::DownloadComplete(const unsigned char*, int) {}
void ExpressionThumbnailRenderer::DownloadFailed(const std::string&) {}
void ExpressionThumbnailRenderer::HeadersReceived(const std::string&, int) {}
void ExpressionThumbnailRenderer::DataReceived(const unsigned char*, int) {}
void ExpressionThumbnailRenderer::SetPosition(int newX, int newY)
{
    x = newX;
    y = newY;
}
void ExpressionThumbnailRenderer::SetOwner(ThumbnailCellOwner*) {}
void ExpressionThumbnailRenderer::SetSearchController(SearchController* newController) { controller = newController; }
void ExpressionThumbnailRenderer::SetDataSet(GeneExpression*) {}
void ExpressionThumbnailRenderer::Clear() {}
// Reports the shown flag directly.
bool ExpressionThumbnailRenderer::IsLoaded() { return shown; }
void ExpressionThumbnailRenderer::LoadThumbnail(IOStream&) {}
std::string ExpressionThumbnailRenderer::BuildUrl(bool) { return {}; }
bool ExpressionThumbnailRenderer::MouseDown(int, int, int, int, int) { return false; }
bool ExpressionThumbnailRenderer::MouseUp(int, int, int, int, int) { return false; }
// The only input handler here that returns true.
bool ExpressionThumbnailRenderer::MouseMove(int, int, int, int) { return true; }
void ExpressionThumbnailRenderer::Draw() {}
void ExpressionThumbnailRenderer::DrawLabels(int, int) {}
void ExpressionThumbnailRenderer::BuildDisplayLists() {}
void ExpressionThumbnailRenderer::UpdateCaption() {}
