# Configures app/zhorword.rc.in as the Windows build does, compiles it with the MinGW resource
# compiler, and reads the version fields back from what it made.
#   cmake -DAPP_DIR=... -DWORK_DIR=... -DWINDRES=... -DPREPROCESSOR=... -DMINGW_INCLUDE=...
#         -DPROJECT_VERSION=1.2.3.4 -P check_windows_resource.cmake
string(REPLACE "." ";" parts "${PROJECT_VERSION}")
list(GET parts 0 PROJECT_VERSION_MAJOR)
list(GET parts 1 PROJECT_VERSION_MINOR)
list(GET parts 2 PROJECT_VERSION_PATCH)
list(GET parts 3 PROJECT_VERSION_TWEAK)
set(CMAKE_CURRENT_SOURCE_DIR "${APP_DIR}")
configure_file("${APP_DIR}/zhorword.rc.in" "${WORK_DIR}/zhorword.rc" @ONLY)

set(preprocess
    --preprocessor=${PREPROCESSOR} --preprocessor-arg=-E --preprocessor-arg=-xc
    --preprocessor-arg=-DRC_INVOKED --preprocessor-arg=-D_WIN32 --preprocessor-arg=-D_WIN64
    --preprocessor-arg=-D__x86_64__ --preprocessor-arg=-I${MINGW_INCLUDE})
foreach(format coff rc)
    execute_process(
        COMMAND ${WINDRES} ${preprocess} -i "${WORK_DIR}/zhorword.rc" -O ${format} -o "${WORK_DIR}/compiled.${format}"
        RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "windres -O ${format} failed: ${errors}")
    endif()
endforeach()

file(READ "${WORK_DIR}/compiled.rc" compiled)
string(REPLACE "." ", " version_numbers "${PROJECT_VERSION}")
foreach(expected
        "FILEVERSION ${version_numbers}"
        "PRODUCTVERSION ${version_numbers}"
        "VALUE \"FileVersion\", \"${PROJECT_VERSION}\""
        "VALUE \"ProductVersion\", \"${PROJECT_VERSION}\""
        "VALUE \"FileDescription\", \"Halvane Alien Word Generator\""
        "VALUE \"ProductName\", \"Halvane Alien Word Gen\""
        "BLOCK \"040904E4\""
        "VALUE \"Translation\", 0x409, 1252"
        "\"IDI_ICON1\" 14 /* RT_GROUP_ICON */"
        "VALUE \"InternalName\", \"\""
        "VALUE \"OriginalFilename\", \"\""
        "VALUE \"LegalTrademarks\", \"\""
        "VALUE \"Comments\", \"\"")
    string(FIND "${compiled}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the compiled resource lacks: ${expected}")
    endif()
endforeach()
