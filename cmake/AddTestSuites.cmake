# Run by CTest before the tests (one include file per test program): lists the
# program's test suites, when the program is newer than the last list, and
# registers each suite as one CTest test that runs the suite's tests in one
# process. The include file sets:
#   SUITES_PROGRAM      the test program
#   SUITES_LIST         the CTest script this writes and then includes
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
    set(script "")
    foreach(line IN LISTS lines)
        # Suites stand at the start of a line, their tests indented below.
        if(line MATCHES "^[^ ]")
            string(REGEX REPLACE "\\.( *#.*)?$" "" suite "${line}")
            string(REPLACE "@SUITE@" "${suite}" properties "${SUITES_PROPERTIES}")
            string(APPEND script
                "add_test([==[${suite}]==] [==[${SUITES_PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
                "${properties}\n")
        endif()
    endforeach()
    file(WRITE "${SUITES_LIST}" "${script}")
endif()
include("${SUITES_LIST}")
