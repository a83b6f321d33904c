/*
 * BrainThumbnailRenderer holds the gene list, model, display and tab control it is given, and it
 * owns the gene fetcher. Its lifecycle, drawing, download-queue, input, notification and timer
 * members all leave state unchanged. The input handlers return false, and GetCell returns null for
 * any index.
 */
#include "scene/BrainThumbnailRenderer.h"

#include "data/GeneFetcher.h"
#include "gl/GLTextBox.h"

// The SearchController argument is unnamed and dropped, and the other four pointers are stored as
// passed. The fetcher is moved in, so the caller's unique_ptr is empty afterwards and this object
// deletes the fetcher when it is destroyed.
BrainThumbnailRenderer::BrainThumbnailRenderer(GLDisplay* display, PagedGeneList* list, BrainExpressionModel* model,
                                               TabControlRenderer* tabs, SearchController*,
                                               std::unique_ptr<GeneFetcher> fetcher)
    : geneList(list), model(model), display(display), fetcher(std::move(fetcher)), tabs(tabs)
{
}

// Defaulted destructor, so the owned fetcher is released through its unique_ptr.
BrainThumbnailRenderer::~BrainThumbnailRenderer() = default;

void BrainThumbnailRenderer::Initialize() {}
void BrainThumbnailRenderer::Render() {}
void BrainThumbnailRenderer::Resize(int, int) {}
void BrainThumbnailRenderer::SetActive(bool) {}
void BrainThumbnailRenderer::QueueDownload(const std::string&, const std::string&) {}
void BrainThumbnailRenderer::SetAnimating(bool) {}
void BrainThumbnailRenderer::AddThumbnail(GeneExpression*) {}
void BrainThumbnailRenderer::DrawButtons() {}
void BrainThumbnailRenderer::DrawThumbnails() {}
void BrainThumbnailRenderer::DrawStatusBar() {}
void BrainThumbnailRenderer::UpdateStatusText() {}
void BrainThumbnailRenderer::UpdateButtons() {}
void BrainThumbnailRenderer::PositionLights() {}
void BrainThumbnailRenderer::CancelDownload() {}
void BrainThumbnailRenderer::CancelAllDownloads() {}
void BrainThumbnailRenderer::StartNextDownload() {}
void BrainThumbnailRenderer::UpdateDownloadStatus() {}
bool BrainThumbnailRenderer::MouseDown(int, int, int, int, int) { return false; }
bool BrainThumbnailRenderer::MouseUp(int, int, int, int, int) { return false; }
bool BrainThumbnailRenderer::MouseMove(int, int, int, int) { return false; }
bool BrainThumbnailRenderer::CharacterTyped(int, int, int) { return false; }
bool BrainThumbnailRenderer::NavigationKeyPressed(int, int, int) { return false; }
void BrainThumbnailRenderer::OnGeneListChanged(int, PagedGeneList*, int) {}
void BrainThumbnailRenderer::OnFetchComplete(GeneFetcher*, const unsigned char*, int) {}
void BrainThumbnailRenderer::OnFetchFailed(GeneFetcher*, const std::string&) {}
void BrainThumbnailRenderer::OnModelChanged(int, BrainExpressionModel*, int) {}
void BrainThumbnailRenderer::TimerTick() {}
ExpressionThumbnailRenderer* BrainThumbnailRenderer::GetCell(int) const { return nullptr; }
