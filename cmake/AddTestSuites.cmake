# Run by CTest before the tests (one include file per test program): lists the
# program's test suites, when the program is newer than the last list, and
# registers each suite as one CTest test that runs the suite's tests in one
# process. The include file sets:
#   SUITES_PROGRAM      the test program
#   SUITES_LIST         the CTest script this writes and then includes,
#                       which sets SUITES
#   SUITES_DIRECTORY    the working directory of the tests
#   SUITES_PROPERTIES   a CTest script fragment with the properties that
#                       every suite of the program takes, naming the test
#                       as @SUITE@
if(NOT EXISTS "${SUITES_PROGRAM}")
    # As CMake's own discovery does: a program not built is a failing test,
    # not a silent gap.
    add_test("${SUITES_PROGRAM}_NOT_BUILT" "${SUITES_PROGRAM}_NOT_BUILT")
    return()
endif()

if(NOT EXISTS "${SUITES_LIST}" OR "${SUITES_PROGRAM}" IS_NEWER_THAN "${SUITES_LIST}")
    execute_process(
        COMMAND "${SUITES_PROGRAM}" --gtest_list_tests
        WORKING_DIRECTORY "${SUITES_DIRECTORY}"
        OUTPUT_VARIABLE listing
        ERROR_VARIABLE errors
        RESULT_VARIABLE status
        TIMEOUT 60)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "Listing the tests of ${SUITES_PROGRAM} failed (${status}):\n${listing}\n${errors}")
    endif()
    string(REPLACE ";" "\\;" listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    set(suites "")
    set(suite "")
    set(tests 0)
    # An empty line closes the last suite as a new suite line closes the one
    # before it.
    list(APPEND lines "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^  ([^ ]+)")
            # A test of the suite above; a disabled one runs nothing.
            if(NOT CMAKE_MATCH_1 MATCHES "^DISABLED_|/DISABLED_")
                math(EXPR tests "${tests} + 1")
            endif()
            continue()
        endif()
        # A suite counts once its tests are counted: one that would run none
        # (all disabled) is no test.
        if(NOT suite STREQUAL "" AND tests GREATER 0)
            string(APPEND suites " ${suite}")
        endif()
        set(tests 0)
        # Suites stand at the start of a line, as "Name." or "Prefix/Name."
        # and a comment; anything else the program printed first (the
        # framework's own "Running main() from ..." banner) is none.
        set(suite "")
        if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( +#.*)?$")
            set(suite "${CMAKE_MATCH_1}")
            if(suite MATCHES "^DISABLED_|/DISABLED_")
                set(suite "")
            endif()
        endif()
    endforeach()
    if(suites STREQUAL "")
        message(FATAL_ERROR "${SUITES_PROGRAM} lists no test:\n${listing}")
    endif()
    file(WRITE "${SUITES_LIST}" "set(SUITES${suites})\n")
endif()
include("${SUITES_LIST}")

foreach(suite IN LISTS SUITES)
    # CTest tells tests apart by their names alone: a second suite of one
    # name, in another program, would take the first one's properties.
    get_filename_component(program "${SUITES_PROGRAM}" NAME)
    if(DEFINED "SUITES_PROGRAM_OF_${suite}")
        set(clash "${suite}_IS_IN_${SUITES_PROGRAM_OF_${suite}}_AND_${program}")
        add_test("${clash}" "${clash}")
        continue()
    endif()
    set("SUITES_PROGRAM_OF_${suite}" "${program}")
    add_test("${suite}" "${SUITES_PROGRAM}" "--gtest_filter=${suite}.*")
    string(REPLACE "@SUITE@" "${suite}" properties "${SUITES_PROPERTIES}")
    cmake_language(EVAL CODE "${properties}")
endforeach()
