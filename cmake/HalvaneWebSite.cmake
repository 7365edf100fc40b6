# The built browser edition that the page's tests and benchmark drive in headless Chromium, and
# the Python that drives it. HALVANE_WEB_SITE stays empty (nothing is added) without a site.
set(HALVANE_WEB_SITE "" CACHE PATH "Folder of the built browser edition to test (scripts/build-web.sh OUT)")
if(HALVANE_WEB_SITE)
    # Debian's python3, which has python3-selenium, whatever python3 comes first on PATH.
    find_program(HALVANE_SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
    if(NOT HALVANE_SYSTEM_PYTHON3)
        find_program(HALVANE_SYSTEM_PYTHON3 python3 REQUIRED)
    endif()
endif()
