// A program that gives every hardening something to guard: a local array for the stack
// protector, and a C library call whose buffer size is known when compiled, which a
// fortified build turns into its checked variant. Built once with the programs' flags and
// once with none, it shows that the flags fortify and that the check sees each protection.
#include <cstdio>

int main(int argc, char** argv)
{
    char line[64];
    std::snprintf(line, sizeof line, "%s %d", argv[0], argc);
    return std::puts(line) < 0 ? 1 : 0;
}
