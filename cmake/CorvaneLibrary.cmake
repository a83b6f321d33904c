# corvane_library(<name> [DIRECTORY <dir>] [LINKS <targets>...])
#
# One static library from the sources directly inside a folder. Its headers
# are reached as "<name>/Header.h" through an include root of its own, so a
# library sees only the headers of the libraries it links: an include that
# goes the wrong way between the layers fails to compile.
function(corvane_library name)
    cmake_parse_arguments(ARG "" "DIRECTORY" "LINKS" ${ARGN})
    if(NOT ARG_DIRECTORY)
        set(ARG_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIRECTORY}/*.cpp ${ARG_DIRECTORY}/*.h)
    add_library(${name} STATIC ${sources})

    set(include_root ${CMAKE_BINARY_DIR}/include/${name})
    file(MAKE_DIRECTORY ${include_root})
    file(CREATE_LINK ${ARG_DIRECTORY} ${include_root}/${name} SYMBOLIC)
    target_include_directories(${name} PUBLIC ${include_root})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()
