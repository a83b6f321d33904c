# corvane_subfolder_rules(<library> <row>...)
#
# Which subfolders of a library's folder may include which, checked in the
# build: a row "gallery: common, controls" lets the subfolder "gallery"
# include "<library>/common/..." and "<library>/controls/..." besides its own
# headers, and nothing else of the library. The library's sources are read
# before any of them compiles, and an include that breaks a row fails the
# build with the file, the include and what its subfolder may use. The check
# runs again only when a source of the library or a row changes.
#
# A subfolder with no row (a framework the whole library builds on, or data
# such as shaders) is open to every subfolder and may itself include only
# other such subfolders. Files at the top of the folder (the program's entry
# point) stand above the subfolders: they may include any of them and no
# subfolder includes them. Call it in the library's folder, after
# corvane_library.
function(corvane_subfolder_rules library)
    set(ruled "")
    set(may_use "")
    foreach(row ${ARGN})
        if(NOT row MATCHES "^([A-Za-z0-9_]+):(.*)$")
            message(FATAL_ERROR "The row \"${row}\" for ${library} is not \"subfolder: subfolders it may use\".")
        endif()
        string(REPLACE "," " " used "${CMAKE_MATCH_2}")
        separate_arguments(used UNIX_COMMAND "${used}")
        list(JOIN used "," used)
        list(APPEND ruled ${CMAKE_MATCH_1})
        list(APPEND may_use "-DMAY_USE_${CMAKE_MATCH_1}=${used}")
    endforeach()
    list(JOIN ruled "," ruled)

    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${library}_subfolder_rules.stamp)
    set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CheckSubfolderRules.cmake)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DLIBRARY=${library} -DFOLDER=${CMAKE_CURRENT_SOURCE_DIR}
                -DRULED=${ruled} ${may_use} -DSTAMP=${stamp} -P ${script}
        DEPENDS ${sources} ${script}
        COMMENT "Checking the includes between the subfolders of ${library}"
        VERBATIM)
    add_custom_target(${library}_subfolder_rules DEPENDS ${stamp})
    add_dependencies(${library} ${library}_subfolder_rules)
endfunction()
