# How the title bar, the About box and the page show a version and its release date, and the
# release dates that the configure refuses.
#   cmake -DSOURCE_DIR=... -P check_version_label.cmake
# Each case runs in a child cmake, so that a refused date can end it as it ends a configure:
#   cmake -DSOURCE_DIR=... -DLABEL_OF=VERSION,DATE -P check_version_label.cmake
if(DEFINED LABEL_OF)
    include(${SOURCE_DIR}/cmake/HalvaneVersion.cmake)
    string(REPLACE "," ";" arguments "${LABEL_OF}")
    halvane_version_label(${arguments} label)
    message(STATUS "label=[${label}]")
    return()
endif()

# VERSION,DATE|the label shown, or "refused: " and a part of the message.
set(cases
    "1.1.0.0,2002-02-20|Version 1.1 ( 20 Feb 2002)"
    "1.2.3.4,2003-04-05|Version 1.2 ( 5 Apr 2003)"
    "12.30.0.0,2031-12-31|Version 12.30 ( 31 Dec 2031)"
    "2.0,2004-01-01|Version 2.0 ( 1 Jan 2004)"
    "1.1.0.0,2008-02-29|Version 1.1 ( 29 Feb 2008)"
    "1.1.0.0,2002-09-08|Version 1.1 ( 8 Sep 2002)"
    "1.1.0.0,20 Feb 2002|refused: is not written YYYY-MM-DD"
    "1.1.0.0,2002-2-20|refused: is not written YYYY-MM-DD"
    "1.1.0.0,2002-13-01|refused: has no month 13"
    "1.1.0.0,2002-00-10|refused: has no month 0"
    "1.1.0.0,2002-04-31|refused: has no day 31 in Apr"
    "1.1.0.0,2002-01-00|refused: has no day 0 in Jan"
    "1,2002-02-20|refused: does not begin with MAJOR.MINOR")

set(failures "")
foreach(case IN LISTS cases)
    string(FIND "${case}" "|" bar)
    string(SUBSTRING "${case}" 0 ${bar} given)
    math(EXPR after "${bar} + 1")
    string(SUBSTRING "${case}" ${after} -1 expected)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} "-DLABEL_OF=${given}" -P ${CMAKE_CURRENT_LIST_FILE}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(expected MATCHES "^refused: (.*)")
        set(reason "${CMAKE_MATCH_1}")
        string(FIND "${errors}" "${reason}" at)
        if(status EQUAL 0 OR at EQUAL -1)
            string(APPEND failures "\n  ${given}: expected refused with '${reason}', got status ${status}: ${output}${errors}")
        endif()
    elseif(NOT status EQUAL 0 OR NOT output MATCHES "label=\\[([^]]*)\\]" OR NOT CMAKE_MATCH_1 STREQUAL expected)
        string(APPEND failures "\n  ${given}: expected '${expected}', got status ${status}: ${output}${errors}")
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "Wrong labels:${failures}")
endif()
