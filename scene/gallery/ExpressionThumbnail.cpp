/*
 * Gives one gene data set a rotating point-cloud view. Setting a data set either loads it from the
 * shared thumbnail cache or opens a network request, and the request's completion loads the bytes
 * and puts them into that cache. The first draw builds a display list for each expressor group,
 * one per brain structure. Every later draw calls the lists whose structure meets the model's
 * expression filter, turned about the volume's centre. The thumbnail deletes its data set when it
 * is replaced and on destruction.
 */
#include "scene/gallery/ExpressionThumbnail.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "core/MemoryStream.h"
#include "core/NetFile.h"
#include "data/BrainExpressionModel.h"
#include "data/ExpressionCaches.h"
#include "data/GeneExpression.h"
#include "gl/GLBeginEndScope.h"
#include "gl/GLDisplay.h"
#include "scene/gallery/ExpressionThumbnailPoints.h"
#include "scene/gallery/ThumbnailCacheKey.h"

#include <GL/glew.h>

#include <boost/format.hpp>

#include <algorithm>
#include <locale>
#include <optional>
#include <vector>

namespace {

// Shared by every thumbnail, like the cache it paces.
CachePutCounter& PutCounter()
{
    // This is one counter for all thumbnails, made on first use, whose CountPut decides when a put
    // also trims the cache.
    static CachePutCounter counter;
    return counter;
}

}

ExpressionThumbnail::ExpressionThumbnail(GLDisplay* display, BrainExpressionModel* model, GeneExpression* dataSet)
    : display(display), model(model)
{
    SetDataSet(dataSet);
}

ExpressionThumbnail::~ExpressionThumbnail()
{
    CancelRequest();
    delete dataSet;
}

void ExpressionThumbnail::ResetCachePutCounter()
{
    PutCounter().Reset();
}

void ExpressionThumbnail::SetDataSet(GeneExpression* newDataSet)
{
    // A null data set is ignored, and the current one is kept.
    if (!newDataSet)
        return;
    // What belongs to the previous data set must not reach the new one: its
    // answer would be read into it, its lists drawn for it.
    CancelRequest();
    lists.Reset();
    loaded = false;
    delete dataSet;
    dataSet = newDataSet;
    // An unavailable or already loaded data set gets no cache lookup or request.
    if (!dataSet->available || dataSet->loaded)
        return;

    if (const std::optional<ThumbnailCacheKey> key = ThumbnailCacheKeyOf(*dataSet)) {
        MemoryStream stream(0);
        // A cache hit loads at once and opens no request.
        if (GraphThumbnailExpressionCache().Get(key->key, key->tag, stream)) {
            stream.Seek(0);
            LoadFromStream(stream);
            return;
        }
    }
    const std::string url = GetRequestUrl(0);
    if (!url.empty())
        request = NetFile::Open(url, this, true);
}

std::string ExpressionThumbnail::GetRequestUrl(int)
{
    // A data set id of 0, no model or no atlas gives an empty URL, which SetDataSet takes as
    // having no source.
    if (!dataSet || dataSet->id == 0 || !model || !model->GetAtlas())
        return {};
    // An atlas without URLs for its own project, or with a template that
    // does not take an id and a word, has no source for thumbnails.
    try {
        const std::string& pattern = model->GetAtlas()->GetGridUrl("");
        if (pattern.empty())
            return {};
        // The classic locale keeps the id free of digit grouping. The pattern takes the id and
        // then the word, and boost::format throws if it wants other arguments, which the catch
        // turns into no URL.
        return (boost::format(pattern, std::locale::classic()) % dataSet->id % "visualize").str();
    } catch (const std::exception&) {
        return {};
    }
}

void ExpressionThumbnail::LoadFromStream(IOStream& stream)
{
    // A stream is read into the current data set at most once.
    if (loaded)
        return;
    // A gene archive does not name its atlas well enough to be found in the
    // atlas set; it comes from the window atlas's own grid service.
    try {
        dataSet->Load(stream, false, model ? model->GetAtlas() : nullptr);
        loaded = true;
        display->Redraw();
    } catch (...) {
        // Any load failure marks the data set unavailable instead of passing the error up to the
        // network or cache caller.
        dataSet->available = false;
    }
}

void ExpressionThumbnail::HeadersReceived(const std::string&, int) {}

void ExpressionThumbnail::DataReceived(const unsigned char*, int)
{
    // Each chunk only triggers a redraw; the bytes are read only when the download is complete.
    display->Redraw();
}

void ExpressionThumbnail::DownloadComplete(const unsigned char* data, int length)
{
    // The finished request is dropped before loading, so CancelRequest will not cancel it later.
    request = nullptr;
    // Null data or a length of zero or less gives an empty stream and an empty cache entry.
    const int size = data && length > 0 ? length : 0;
    MemoryStream stream(size);
    if (size > 0)
        stream.Write(data, size);
    stream.Seek(0);
    LoadFromStream(stream);

    if (const std::optional<ThumbnailCacheKey> key = ThumbnailCacheKeyOf(*dataSet)) {
        MemoryGeneExpressionCache& cache = GraphThumbnailExpressionCache();
        cache.Put(key->key, key->tag, data, size);
        // Every put is counted on the shared counter, which decides when the cache gets trimmed.
        if (PutCounter().CountPut())
            cache.Trim();
    }
}

void ExpressionThumbnail::DownloadFailed(const std::string&)
{
    request = nullptr;
    dataSet->available = false;
    display->Redraw();
}

int ExpressionThumbnail::GetHeightForWidth(float width)
{
    const AtlasSpace* space = dataSet ? dataSet->GetSpace(0) : nullptr;
    // Without a data set or a space, the height is 0.
    return space ? ThumbnailHeightForWidth(width, space->GetDimensions()) : 0;
}

void ExpressionThumbnail::BuildDisplayLists()
{
    // The lists are built once per data set, since SetDataSet resets them.
    if (lists || !model->GetAtlas())
        return;
    const std::vector<ExpressorGroup>* groups = dataSet->GetExpressorGroups(nullptr);
    if (!groups)
        return;
    const int count = model->GetAtlas()->GetOntology()->GetStructureCount();
    if (count <= 0)
        return;
    // This generates one block of count lists, where count is the atlas's structure count.
    if (!lists.Generate(count))
        return;
    // The block has a list per structure; a data set with more groups than
    // that has no list for the rest.
    const std::size_t compiled = std::min(groups->size(), static_cast<std::size_t>(lists.Count()));
    for (std::size_t i = 0; i < compiled; ++i) {
        const ExpressorGroup& group = (*groups)[i];
        if (!IsThumbnailGroupShown(group))
            continue;
        const BrainStructure& structure = *group.structure;
        // Structure colours are dimmed to 80%; for example, red 255 gives 0.8.
        const float red = structure.red / 255.0f * 0.8f;
        const float green = structure.green / 255.0f * 0.8f;
        const float blue = structure.blue / 255.0f * 0.8f;
        glNewList(lists.Get(static_cast<GLsizei>(i)), GL_COMPILE);
        {
            GLBeginEndScope points(GL_POINTS);
            for (const Expressor* expressor : group.expressors) {
                // Points whose density yields no alpha are left out of the list.
                if (const std::optional<float> alpha = ThumbnailPointAlpha(expressor->density)) {
                    glColor4f(red, green, blue, *alpha);
                    glVertex3f(expressor->x, expressor->y, expressor->z);
                }
            }
        }
        glEndList();
    }
}

void ExpressionThumbnail::Draw(int x, int y, float width, float angle)
{
    glPushAttrib(GL_ENABLE_BIT);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    const AtlasSpace* space = dataSet ? dataSet->GetSpace(0) : nullptr;
    // Only a loaded data set with a space is drawn, but the state set above is restored either
    // way.
    if (space && dataSet->loaded) {
        BuildDisplayLists();
        const unsigned* dimensions = space->GetDimensions();
        const float dx = static_cast<float>(dimensions[0]);
        const float dy = static_cast<float>(dimensions[1]);
        const float dz = static_cast<float>(dimensions[2]);
        const ThumbnailPlacement placement = PlaceThumbnail(x, y, width, dimensions);
        glPushMatrix();
        glTranslatef(placement.shiftX, placement.shiftY, 0);
        // The negative y scale flips the volume's rows into the upward window. The spin is about
        // the volume's centre, done by moving the centre to the origin, rotating and moving it
        // back.
        glScalef(placement.scale, -placement.scale, -placement.scale);
        glTranslatef(dx * 0.5f, dy * 0.5f, dz * 0.5f);
        glRotatef(angle, 0, 1, 0);
        glTranslatef(-dx * 0.5f, -dy * 0.5f, -dz * 0.5f);
        const std::vector<ExpressorGroup>* groups = dataSet->GetExpressorGroups(nullptr);
        if (lists && groups) {
            const StructureMask filter = model->GetExpressionFilter();
            const std::size_t called = std::min(groups->size(), static_cast<std::size_t>(lists.Count()));
            for (std::size_t i = 0; i < called; ++i) {
                const ExpressorGroup& group = (*groups)[i];
                // The filter is read on every draw, so a changed filter needs only a redraw and no
                // rebuild of the lists.
                if (IsThumbnailGroupShown(group) && group.structure->selfMask.Intersects(filter))
                    glCallList(lists.Get(static_cast<GLsizei>(i)));
            }
        }
        glPopMatrix();
    }
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_DEPTH_TEST);
    // The blend function is not covered by GL_ENABLE_BIT, so it is set back by hand to the GL_ONE,
    // GL_ONE_MINUS_SRC_ALPHA form that the gallery's overlays use.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glPopAttrib();
}

void ExpressionThumbnail::CancelRequest()
{
    // With no request this only clears the pointer, so a second call does nothing.
    if (request)
        request->Cancel();
    request = nullptr;
}
