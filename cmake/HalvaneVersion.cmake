# halvane_version_label(VERSION DATE OUT): sets OUT to the version and release date as the
# title bar, the About box and the page show them: "Version 2.5 ( 7 Mar 2004)" for version
# 2.5.0.0 released on 2004-03-07. DATE is written YYYY-MM-DD, as the manuals and the metainfo
# show it.
function(halvane_version_label version date out)
    if(NOT version MATCHES "^([0-9]+)\\.([0-9]+)")
        message(FATAL_ERROR "Version '${version}' does not begin with MAJOR.MINOR")
    endif()
    set(shown_version "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")

    if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
        message(FATAL_ERROR "Release date '${date}' is not written YYYY-MM-DD")
    endif()
    set(year ${CMAKE_MATCH_1})
    math(EXPR month "${CMAKE_MATCH_2}")
    math(EXPR day "${CMAKE_MATCH_3}")
    set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    set(month_days 31 29 31 30 31 30 31 31 30 31 30 31)
    if(month LESS 1 OR month GREATER 12)
        message(FATAL_ERROR "Release date '${date}' has no month ${month}")
    endif()
    math(EXPR month_index "${month} - 1")
    list(GET month_names ${month_index} month_name)
    list(GET month_days ${month_index} days_in_month)
    if(day LESS 1 OR day GREATER days_in_month)
        message(FATAL_ERROR "Release date '${date}' has no day ${day} in ${month_name}")
    endif()

    set(${out} "Version ${shown_version} ( ${day} ${month_name} ${year})" PARENT_SCOPE)
endfunction()
