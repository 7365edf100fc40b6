# Raises the version and the release date in a copy of the source and configures it: every
# file that shows them must show the raised ones, and no source may still hold the old ones.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DCMAKE_GENERATOR=... -DAPP_ID=... -P check_version_raised.cmake
set(raised_version 7.8.9.10)
set(raised_date 2031-04-03)
set(raised_label "Version 7.8 ( 3 Apr 2031)")

file(READ "${SOURCE_DIR}/CMakeLists.txt" top)
if(NOT top MATCHES "project\\(HalvaneWords[ \n]+VERSION ([0-9.]+)")
    message(FATAL_ERROR "CMakeLists.txt: no version in the project() call")
endif()
set(version ${CMAKE_MATCH_1})
if(NOT top MATCHES "set\\(HALVANE_RELEASE_DATE ([0-9-]+)\\)")
    message(FATAL_ERROR "CMakeLists.txt: no HALVANE_RELEASE_DATE")
endif()
set(date ${CMAKE_MATCH_1})
include(${SOURCE_DIR}/cmake/HalvaneVersion.cmake)
halvane_version_label(${version} ${date} label)
string(REGEX REPLACE "^Version [^(]*\\( " "" shown_date "${label}")
string(REGEX REPLACE "\\)$" "" shown_date "${shown_date}")
# Every spelling of the old version and date that a file could hold.
set(old_spellings "${label}" "${version}" "${date}" "${shown_date}")

file(REMOVE_RECURSE "${WORK_DIR}")
file(COPY "${SOURCE_DIR}/" DESTINATION "${WORK_DIR}/source"
    PATTERN .git EXCLUDE PATTERN build EXCLUDE)
string(REPLACE "VERSION ${version}" "VERSION ${raised_version}" top "${top}")
string(REPLACE "set(HALVANE_RELEASE_DATE ${date})" "set(HALVANE_RELEASE_DATE ${raised_date})" top "${top}")
file(WRITE "${WORK_DIR}/source/CMakeLists.txt" "${top}")

execute_process(
    COMMAND ${CMAKE_COMMAND} -S "${WORK_DIR}/source" -B "${WORK_DIR}/build" -G "${CMAKE_GENERATOR}"
        -DHALVANE_BUILD_TESTS=OFF -DHALVANE_BUILD_BENCHMARKS=OFF
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "Configure with the raised version failed:\n${output}")
endif()

set(failures "")
# expect(FILE TEXT...): FILE, made by the configure, holds each TEXT and no old spelling.
function(expect file)
    set(path "${WORK_DIR}/build/${file}")
    if(NOT EXISTS "${path}")
        set(failures "${failures}\n  ${file}: not made" PARENT_SCOPE)
        return()
    endif()
    file(READ "${path}" content)
    foreach(text IN LISTS ARGN)
        string(FIND "${content}" "${text}" at)
        if(at EQUAL -1)
            string(APPEND failures "\n  ${file}: lacks ${text}")
        endif()
    endforeach()
    foreach(old IN LISTS old_spellings)
        string(FIND "${content}" "${old}" at)
        if(NOT at EQUAL -1)
            string(APPEND failures "\n  ${file}: still shows ${old}")
        endif()
    endforeach()
    string(FIND "${content}" "@HALVANE_" at)
    if(NOT at EQUAL -1)
        string(APPEND failures "\n  ${file}: a placeholder is left")
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

expect(generated/halvane/version.h "kVersion[] = \"${raised_version}\"" "kReleaseDate[] = \"${raised_date}\""
    "kVersionLabel[] = \"${raised_label}\"")
expect(generated/site/index.html "<header>\n  <h1>Halvane Alien Word Gen</h1>\n  <p class=\"version\">${raised_label}</p>"
    "<h2 id=\"about-title\">Halvane Alien Word Gen</h2>\n    <p class=\"version\">${raised_label}</p>")
expect(cli/halvane-words.1 ".TH HALVANE-WORDS 1 \"${raised_date}\" \"halvane-words ${raised_version}\"")
expect(packaging/zhorword.1 ".TH ZHORWORD 1 ${raised_date} \"zhorword ${raised_version}\"")
expect(packaging/${APP_ID}.metainfo.xml "<release version=\"${raised_version}\" date=\"${raised_date}\"/>")

# The sources the programs are made from must not spell the old version or date anywhere: the
# title bar and the About box take them from version.h, which the configure made above.
file(GLOB_RECURSE sources RELATIVE "${WORK_DIR}/source" "${WORK_DIR}/source/*")
list(FILTER sources EXCLUDE REGEX "^(tests|docs)/|\\.md$|\\.png$|\\.ico$")
foreach(source IN LISTS sources)
    file(READ "${WORK_DIR}/source/${source}" content)
    foreach(old IN LISTS old_spellings)
        string(FIND "${content}" "${old}" at)
        if(NOT at EQUAL -1)
            string(APPEND failures "\n  ${source}: spells the old ${old}")
        endif()
    endforeach()
endforeach()

if(failures)
    message(FATAL_ERROR "The raised version ${raised_version} of ${raised_date} did not reach:${failures}")
endif()
message(STATUS "Version ${raised_version} of ${raised_date} reached every file that shows it")
