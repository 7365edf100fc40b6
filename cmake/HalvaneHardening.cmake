# The hardening Debian gives its packages (dpkg-buildflags with hardening=+all), for every
# target that links Halvane::compile_options: the stack protector, fortified libc calls, a
# position-independent executable, and relocations made read-only at start-up.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

check_pie_supported(LANGUAGES CXX)
set_property(TARGET halvane_compile_options PROPERTY INTERFACE_POSITION_INDEPENDENT_CODE ON)

target_compile_options(halvane_compile_options INTERFACE -fstack-protector-strong)
foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "halvane_has${flag}" supported)
    check_cxx_compiler_flag(${flag} ${supported})
    if(${supported})
        target_compile_options(halvane_compile_options INTERFACE ${flag})
    endif()
endforeach()

# glibc fortifies only optimised code and warns otherwise, which -Werror turns into a failure;
# AddressSanitizer checks the same calls itself; and flags that already set a level (a
# distribution's build) keep theirs rather than meet a redefinition.
if(NOT HALVANE_SANITIZE AND NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    target_compile_definitions(halvane_compile_options INTERFACE
        $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
endif()

target_link_options(halvane_compile_options INTERFACE LINKER:-z,relro LINKER:-z,now)
