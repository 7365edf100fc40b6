# Warnings and sanitizers shared by every target of the project.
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
endif()
