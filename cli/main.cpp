#include "cli/block_sink.h"
#include "cli/run.h"

#include <cstdio>
#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char* argv[])
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    halvane::cli::FileBlockSink out(stdout);
    return halvane::cli::RunTool(args, out, std::cerr, halvane::cli::IsTerminal(stderr));
}
