# cmake -DLIBRARY=<name> -DFOLDER=<its source folder> -DRULED=<a,b,...>
#       -DMAY_USE_<a>=<c,d,...> ... -DSTAMP=<file> -P CheckSubfolderRules.cmake
#
# Run by corvane_subfolder_rules, which describes the rules. Writes STAMP
# when every include of the library's sources keeps them; otherwise names
# each include that breaks one and fails.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "," ";" ruled "${RULED}")
set(problems "")

foreach(subfolder ${ruled})
    string(REPLACE "," ";" may_use_${subfolder} "${MAY_USE_${subfolder}}")
    foreach(named ${subfolder} ${may_use_${subfolder}})
        if(NOT IS_DIRECTORY ${FOLDER}/${named})
            list(APPEND problems "The rules of ${LIBRARY} name \"${named}\", which is no subfolder of ${LIBRARY}.")
        endif()
    endforeach()
endforeach()

file(GLOB_RECURSE files RELATIVE ${FOLDER} ${FOLDER}/*.cpp ${FOLDER}/*.h)
foreach(file ${files})
    # Files at the top of the folder may include any subfolder.
    if(NOT file MATCHES "^([^/]+)/")
        continue()
    endif()
    set(subfolder ${CMAKE_MATCH_1})
    file(STRINGS ${FOLDER}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${LIBRARY}/[^/\">]+/")
    foreach(include ${includes})
        string(REGEX MATCH "[\"<](${LIBRARY}/([^/\">]+)/[^\">]*)" _ "${include}")
        set(header ${CMAKE_MATCH_1})
        set(used ${CMAKE_MATCH_2})
        # A subfolder without a row is open to every subfolder.
        if(NOT used IN_LIST ruled OR used STREQUAL subfolder OR used IN_LIST may_use_${subfolder})
            continue()
        endif()
        if(NOT subfolder IN_LIST ruled)
            set(rule "${LIBRARY}/${subfolder} has no row in the rules, so it may use no subfolder that has one")
        elseif(NOT MAY_USE_${subfolder} STREQUAL "")
            list(JOIN may_use_${subfolder} ", " allowed)
            set(rule "${LIBRARY}/${subfolder} may use only ${allowed}")
        else()
            set(rule "${LIBRARY}/${subfolder} may use no other subfolder")
        endif()
        list(APPEND problems "${LIBRARY}/${file} includes \"${header}\": ${rule}")
    endforeach()
endforeach()

if(problems)
    foreach(problem ${problems})
        message("${problem}")
    endforeach()
    message(FATAL_ERROR "Includes break the rules between the subfolders of ${LIBRARY}, "
                        "which ${FOLDER}/CMakeLists.txt sets.")
endif()
file(TOUCH ${STAMP})
