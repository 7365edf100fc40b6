# Warnings, sanitizers and hardening shared by every target of the project.
add_library(halvane_compile_options INTERFACE)
add_library(Halvane::compile_options ALIAS halvane_compile_options)

if(MSVC)
    target_compile_options(halvane_compile_options INTERFACE /W4 /permissive-)
    if(HALVANE_WERROR)
        target_compile_options(halvane_compile_options INTERFACE /WX)
    endif()
else()
    target_compile_options(halvane_compile_options INTERFACE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
        -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
    if(HALVANE_WERROR)
        target_compile_options(halvane_compile_options INTERFACE -Werror)
    endif()
endif()

if(HALVANE_SANITIZE)
    set(halvane_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(halvane_compile_options INTERFACE ${halvane_sanitizers})
    target_link_options(halvane_compile_options INTERFACE ${halvane_sanitizers})
    # The standard library checks its own preconditions too: an index past a vector's end or
    # front() of an empty one stops the test at the call, not somewhere downstream.
    target_compile_definitions(halvane_compile_options INTERFACE _GLIBCXX_ASSERTIONS)
endif()

if(HALVANE_SANITIZE_THREADS)
    set(halvane_thread_sanitizer -fsanitize=thread -fno-omit-frame-pointer)
    target_compile_options(halvane_compile_options INTERFACE ${halvane_thread_sanitizer})
    target_link_options(halvane_compile_options INTERFACE ${halvane_thread_sanitizer})
endif()

if(HALVANE_HARDEN)
    include(${CMAKE_CURRENT_LIST_DIR}/HalvaneHardening.cmake)
endif()
