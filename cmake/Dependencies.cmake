# Every library the project calls, found once here so that each folder only
# names the targets it may use.
find_package(Threads REQUIRED)
find_package(Boost 1.74 REQUIRED)
find_package(EXPAT REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(YAJL REQUIRED IMPORTED_TARGET yajl)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)

# wxBase only: the settings store and other non-GUI stand-ins.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS base)
add_library(corvane_wxbase INTERFACE)
target_include_directories(corvane_wxbase SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(corvane_wxbase INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(corvane_wxbase INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(corvane_wxbase INTERFACE ${wxWidgets_LIBRARIES})

# The GUI libraries, for the wx backends of the platform layer. A second find
# resets the wxWidgets_* variables, so the base target above keeps its own.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base)
add_library(corvane_wxgui INTERFACE)
target_include_directories(corvane_wxgui SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(corvane_wxgui INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(corvane_wxgui INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(corvane_wxgui INTERFACE ${wxWidgets_LIBRARIES})

# Tests and benchmarks only: the loopback HTTP server.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

# OpenGL: the compatibility profile through GLEW's entry points; EGL only for
# the offscreen contexts of the tests.
find_package(GLEW REQUIRED)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)

# Text boxes: Pango lays text out and cairo draws it, with no display.
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)

# The OpenGL window: wx's GL canvas over GLX, and GTK itself to realise a
# window before its context is made current. A third find resets the
# wxWidgets_* variables again, so the targets above keep theirs.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS gl core base)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
find_package(X11 REQUIRED)
add_library(corvane_wxgl INTERFACE)
target_include_directories(corvane_wxgl SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(corvane_wxgl INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(corvane_wxgl INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(corvane_wxgl INTERFACE ${wxWidgets_LIBRARIES} PkgConfig::GTK3 OpenGL::GLX X11::X11)
