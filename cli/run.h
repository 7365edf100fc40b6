#pragma once

#include "cli/arguments.h"
#include "cli/block_sink.h"

#include <ostream>
#include <span>
#include <string_view>

namespace halvane::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitWriteFailed = 1;
inline constexpr int kExitUsage = 2;

// Runs the tool on the arguments after the program's name: words, help and counts go to out,
// each failure as one line "halvane-words: <message>" to err. Returns the exit status: 2 for
// bad use, 1 when the words cannot be written (nothing is said when the reader of out has gone).
// errIsTerminal: err goes to a terminal, where a long run shows how far it has come.
int RunTool(
    std::span<const std::string_view> args, BlockSink& out, std::ostream& err, bool errIsTerminal = false);

} // namespace halvane::cli
