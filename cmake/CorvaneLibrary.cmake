# corvane_library(<name> [LINKS <targets>...] [PRIVATE_LINKS <targets>...]
#                 [EXCLUDE <subfolders>...])
#
# One static library from the sources of the current folder and of all its
# subfolders. Its headers are reached through an include root of its own as
# "<name>/Header.h", and those of a subfolder as "<name>/sub/Header.h", so a
# library sees only the headers of the libraries it links: an include that
# goes the wrong way between the layers fails to compile.
#
# LINKS are part of the library's interface: whoever links it sees their
# headers too. PRIVATE_LINKS serve the library's own sources only (their
# headers reach no user of the library; a static library still passes them
# on to the final link). EXCLUDE names subfolders that build a library of
# their own.
function(corvane_library name)
    cmake_parse_arguments(ARG "" "" "LINKS;PRIVATE_LINKS;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(subfolder ${ARG_EXCLUDE})
        list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${subfolder}/")
    endforeach()
    add_library(${name} STATIC ${sources})
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${CORVANE_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 8)

    set(include_root ${CMAKE_BINARY_DIR}/include/${name})
    file(MAKE_DIRECTORY ${include_root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_root}/${name} SYMBOLIC)
    target_include_directories(${name} PUBLIC ${include_root})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
endfunction()
