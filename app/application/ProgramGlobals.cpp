/*
 * Lists the process-wide objects with their make and release steps, and holds them for the
 * program's run, releasing them in reverse order.
 */
#include "app/application/ProgramGlobals.h"

#include "core/Folders.h"
#include "core/NetworkQueue.h"
#include "data/ExpressionCaches.h"
#include "scene/tiles/TileCaches.h"

#include <chrono>
#include <utility>

namespace {

// Transfers are stopped first, so their workers end well within this.
constexpr std::chrono::seconds kTransfersEndWait(5);

}

std::vector<GlobalObject> ProgramGlobalObjects()
{
    return {
        {"graph thumbnail expression cache", [] { GraphThumbnailExpressionCache(); },
         [] { GraphThumbnailExpressionCache().Clear(); }},
        {"gallery thumbnail expression cache", [] { GalleryThumbnailExpressionCache(); },
         [] { GalleryThumbnailExpressionCache().Clear(); }},
        {"tile caches", CreateTileCaches, DestroyTileCaches},
        {"folder caches", nullptr, ResetFolderCaches},
        {"request queue", [] { NetworkQueue::Instance(); },
         [] {
             // The queue is shut down, waiting at most five seconds, before its instance is
             // destroyed.
             NetworkQueue::Instance()->ShutDown(kTransfersEndWait);
             NetworkQueue::DestroyInstance();
         }},
    };
}

ProgramGlobals::ProgramGlobals(std::vector<GlobalObject> objects)
{
    try {
        for (GlobalObject& object : objects) {
            // An object with no create step is still kept, so its release runs at the end.
            if (object.create)
                object.create();
            // Stored only after create returns. If one throws, ReleaseAll releases just those
            // before it, in reverse, and the exception goes on.
            this->objects.push_back(std::move(object));
        }
    } catch (...) {
        ReleaseAll();
        throw;
    }
}

ProgramGlobals::~ProgramGlobals()
{
    ReleaseAll();
}

void ProgramGlobals::ReleaseAll()
{
    // Reverse order releases each object while those made before it still exist. Clearing makes a
    // second call do nothing.
    for (auto object = objects.rbegin(); object != objects.rend(); ++object)
        if (object->release)
            object->release();
    objects.clear();
}
