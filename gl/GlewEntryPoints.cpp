#include "gl/GlewEntryPoints.h"

#include <GL/glew.h>

#include <mutex>

unsigned LoadGlEntryPoints()
{
    static std::mutex mutex;
    static bool loaded = false;
    std::lock_guard<std::mutex> lock(mutex);
    if (loaded)
        return GLEW_OK;
    // The system's GLEW exports glewInit only, which loads the GL entry
    // points and then asks for a GLX display. A context made through EGL has
    // none, so that last step fails with the GL side already loaded; the
    // OpenGL 1.1 flag tells the two apart.
    GLenum result = glewInit();
    if (result == GLEW_ERROR_NO_GLX_DISPLAY && GLEW_VERSION_1_1)
        result = GLEW_OK;
    loaded = result == GLEW_OK;
    return result;
}
