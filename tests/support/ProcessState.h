#pragma once

// ResetProcessState() puts every process-wide object of the libraries that a
// test program links back to its first state: instances are destroyed (the
// next Instance() builds them again from the environment as it is then),
// caches are emptied and installed hooks removed. Tests call it when they
// start and when they end, so no test sees another's atlases, settings,
// dispatchers or cached folders.
//
// A library's headers are on a program's include path exactly when the
// program links that library, so each layer's section below is compiled only
// where its library is linked: a core-only test program never needs atlas.
// A new process-wide object of an existing layer is one more line in its
// layer's function; upper layers reset before lower ones, as they may hold
// objects of the layers below.

#if __has_include("platform/SettingsStore.h")
#include "platform/SettingsStore.h"
#include "platform/UrlLauncher.h"
#include "platform/Clipboard.h"
#include "platform/MessageBoxes.h"
#include "platform/MouseCursor.h"
#define CORVANE_TEST_LINKS_PLATFORM
#endif

#if __has_include("core/Folders.h")
#include "core/CurlTransfer.h"
#include "core/Folders.h"
#include "core/NetworkQueue.h"
#include "core/ThreadCall.h"
#include "core/UserPreferences.h"
#include "core/VisualStyles.h"
#define CORVANE_TEST_LINKS_CORE
#endif

#if __has_include("atlas/AtlasSet.h")
#include "atlas/AtlasSet.h"
#include "atlas/ServerAtlasNames.h"
#include "atlas/StructureMeshSet.h"
#define CORVANE_TEST_LINKS_ATLAS
#endif

#if __has_include("gl/GLNames.h")
#include "gl/GLNames.h"
#define CORVANE_TEST_LINKS_GL
#endif

#if __has_include("data/BrainExpressionModel.h")
#include "data/BrainExpressionModel.h"
#include "data/ProjectionStreamLinesFactory.h"
#include "data/ExpressionCaches.h"
#include "data/RelationRandom.h"
#define CORVANE_TEST_LINKS_DATA
#endif

#if __has_include("app/document/CCorvaneDoc.h")
#include "app/bookmarks/BookmarksNotices.h"
#include "app/bookmarks/BookmarksPanel.h"
#include "app/document/CCorvaneDoc.h"
#define CORVANE_TEST_LINKS_APP
#endif

#if __has_include("scene/tiles/TileCaches.h")
#include "scene/gallery/ExpressionThumbnail.h"
#include "scene/gallery/GalleryThumbnailPuts.h"
#include "scene/renderer/FrameRateMeter.h"
#include "scene/tiles/TileCaches.h"
#include "scene/tools/TrackballMath.h"
#include "scene/volumes/VolumeLayers.h"
#define CORVANE_TEST_LINKS_SCENE
#endif

namespace process_state {

inline void ResetApp()
{
#ifdef CORVANE_TEST_LINKS_APP
    CCorvaneDoc::SetAtlasChooser(nullptr);
    CCorvaneDoc::SetAtlasWindowActivator(nullptr);
    CCorvaneDoc::SetFileChooser(nullptr);
    BookmarksPanel::SetBookmarkDialogRunner(nullptr);
    BookmarksPanel::SetBookmarkMenuRunner(nullptr);
    ForgetBookmarksNotices();
#endif
}

inline void ResetPlatform()
{
#ifdef CORVANE_TEST_LINKS_PLATFORM
    SettingsStore::ResetRegistryKey();
    SetUrlLauncher(nullptr);
    SetMessageBoxes(nullptr);
    SetClipboard(nullptr);
    SetMouseCursor(nullptr);
#endif
}

inline void ResetCore()
{
#ifdef CORVANE_TEST_LINKS_CORE
    // The queue first: its running workers may still hand reports to the
    // dispatchers.
    NetworkQueue::DestroyInstance();
    ThreadCall::SetTargetWindow(nullptr);
    ThreadCall::SetMainDispatcher(nullptr);
    CurlTransfer::SetTimeouts(HttpTimeouts());
    UserPreferences::DestroyInstance();
    ResetFolderCaches();
    SetVisualStylesLoader(nullptr);
#endif
}

inline void ResetAtlas()
{
#ifdef CORVANE_TEST_LINKS_ATLAS
    AtlasSet::DestroyInstance();
    SetStructureMeshSetFactory(nullptr);
    ForgetServerAtlasNames();
#endif
}

inline void ResetData()
{
#ifdef CORVANE_TEST_LINKS_DATA
    BrainExpressionModel::ResetPalette();
    SetProjectionStreamLinesFactory(nullptr);
    ResetExpressionCaches();
    GeneRelation::ResetRelationRandom();
#endif
}

inline void ResetScene()
{
#ifdef CORVANE_TEST_LINKS_SCENE
    DestroyTileCaches();
    ResetTrackballCompositionCount();
    SetVolumeLayerFactory(nullptr);
    FrameRateMeter::ResetShared();
    ExpressionThumbnail::ResetCachePutCounter();
    ResetGalleryThumbnailPuts();
#endif
}

inline void ResetGl()
{
#ifdef CORVANE_TEST_LINKS_GL
    SetGLContextMaker(nullptr);
#endif
}

}

inline void ResetProcessState()
{
    process_state::ResetApp();
    process_state::ResetScene();
    process_state::ResetGl();
    process_state::ResetData();
    process_state::ResetAtlas();
    process_state::ResetCore();
    process_state::ResetPlatform();
}
